#include "pay/person_record.h"

#include "tax/tax_figures.h"

namespace paycalc {

PersonRecord Person;

void ResetPersonRecord() {
  Person = PersonRecord{};
  ClearKeptSheetFigures();
}

}  // namespace paycalc
