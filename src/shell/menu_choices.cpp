#include "pay/calculation_flow.h"
#include "shell/help.h"
#include "shell/shell_state.h"

namespace paycalc {

void RunHelpChoice() { ShowHelp(); }
void RunNewPersonChoice() {}
void RunLastResultChoice() { ShowLastResult(); }

}  // namespace paycalc
