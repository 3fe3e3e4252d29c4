#include "shell/shell_state.h"

namespace paycalc {

void RunHelpChoice() {}
void RunNewPersonChoice() {}
void RunLastResultChoice() {}

}  // namespace paycalc
