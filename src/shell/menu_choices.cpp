#include "pay/calculation_flow.h"
#include "shell/help.h"
#include "shell/name_entry.h"
#include "shell/shell_state.h"

namespace paycalc {

void RunHelpChoice() { ShowHelp(); }
// An empty name is not a cancel: the calculation runs with it.
void RunNewPersonChoice() {
  EnterPersonName();
  if (PersonName != AsciiText("0")) RunPayCalculation();
}
void RunLastResultChoice() { ShowLastResult(); }

}  // namespace paycalc
