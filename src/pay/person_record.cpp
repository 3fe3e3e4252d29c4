/*
 * Replaces the record with a fresh one, leaving the name alone.
 */
#include "pay/person_record.h"

namespace paycalc {

void ResetPersonRecord() { Person() = PersonRecord{}; }

}  // namespace paycalc
