#include "pay/person_record.h"

namespace paycalc {

thread_local PersonRecord Person;
thread_local ShortText PersonName;

void ResetPersonRecord() { Person = PersonRecord{}; }

}  // namespace paycalc
