#include "pay/person_record.h"

#include "tax/tax_figures.h"

namespace paycalc {

PersonRecord Person;
ShortText PersonName;

void ResetPersonRecord() {
  Person = PersonRecord{};
  ClearKeptSheetFigures();
}

}  // namespace paycalc
