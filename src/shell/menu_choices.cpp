#include "pay/calculation_flow.h"
#include "shell/help.h"
#include "shell/name_entry.h"
#include "shell/shell_state.h"
#include "tax/tax_sheet_screen.h"

namespace paycalc {

void RunHelpChoice() { ShowHelp(); }
// An empty name is not a cancel: the calculation runs with it.
void RunNewPersonChoice() {
  EnterPersonName();
  if (PersonName() != AsciiText("0")) RunPayCalculation(ShowTaxSheet);
}
void RunLastResultChoice() { ShowLastResult(ShowTaxSheet); }

}  // namespace paycalc
