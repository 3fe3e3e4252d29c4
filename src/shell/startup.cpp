#include "display/display.h"
#include "platform/platform.h"
#include "shell/main_screen.h"
#include "shell/shell_state.h"

namespace paycalc {

void StartUp(const std::string& firstArgument) {
  (void)firstArgument;
  PersonName.clear();
  InitDisplay();
  SetFullViewport();
  ClearScreen();
  ClearScreen();
  DrawPanel(122, 140, 524, 380, 13, 11, 3);
  MenuItem = 1;
}

void ShutDown() {}

}  // namespace paycalc
