#include "shell/help.h"
#include "shell/shell_state.h"

namespace paycalc {

void RunHelpChoice() { ShowHelp(); }
void RunNewPersonChoice() {}
void RunLastResultChoice() {}

}  // namespace paycalc
