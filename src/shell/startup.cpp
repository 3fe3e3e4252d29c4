#include "display/display.h"
#include "pay/person_record.h"
#include "pay/screen_save.h"
#include "platform/platform.h"
#include "shell/main_screen.h"
#include "shell/shell_state.h"
#include "sound/start_tune.h"
#include "tax/printer_channel.h"
#include "widgets/picture.h"

namespace paycalc {

void StartUp(const std::string& firstArgument) {
  OpenPrinterChannel();
  // Device errors never prompt and output carries on: the printer destinations drop
  // what they cannot deliver on the service path, so no handler is installed.
  // Ctrl-Break never reaches the program: the hosts deliver Ctrl+C and
  // Ctrl+Break as ordinary keys or not at all.
  PersonName().clear();
  InitDisplay();
  SetFullViewport();
  ClearScreen();
  AllocateScreenSaves();
  if (CheckLogoFile() != LogoFileFine) {
    ShowDamagedPicture();
    EndProgram(0);
  }
  ClearScreen();
  DrawPanel(122, 140, 524, 380, 13, 11, 3);
  DrawLogo();
  PlayStartTune(StartTuneCount(firstArgument.c_str()));
  MenuItem() = 1;
  ResetPersonRecord();
}

void ShutDown() { ReleaseScreenSaves(); }

}  // namespace paycalc
