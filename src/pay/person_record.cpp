#include "pay/person_record.h"

namespace paycalc {

PersonRecord Person;
ShortText PersonName;

void ResetPersonRecord() { Person = PersonRecord{}; }

}  // namespace paycalc
