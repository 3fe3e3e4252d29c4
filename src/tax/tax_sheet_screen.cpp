#include "tax/tax_sheet_screen.h"

#include "platform/platform.h"

namespace paycalc {

void ShowTaxSheet() {
  // First version: the sheet and the printout follow; wait for Enter.
  while (WaitKey().ch != 13) {
  }
}

}  // namespace paycalc
