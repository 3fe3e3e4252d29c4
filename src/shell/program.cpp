/*
 * Runs the program from start-up through the menu loop to shut-down, and draws the exit question
 * and the damaged-picture window. RunMainLoop acts on the MenuChoice left by ShowMainMenu and
 * repeats until it is still '3' after the choice has run. AskToExit answers through that same
 * value.
 */
#include "shell/program.h"

#include "display/display.h"
#include "display/text.h"
#include "platform/platform.h"
#include "shell/main_screen.h"
#include "shell/main_texts.h"
#include "shell/shell_state.h"
#include "sound/beeps.h"
#include "widgets/message_box.h"

namespace paycalc {

// The drawing colour is read first, then set back as both the solid fill and the drawing colour.
void ClearToBlack(int x1, int y1, int x2, int y2) {
  const std::uint8_t colour = CurrentColour();
  SetSolidFill(0);
  FillBar(x1, y1, x2, y2);
  SetSolidFill(colour);
  SetColor(colour);
}

namespace {

// A grey key button with a brown frame, its key name and its hint.
void DrawKeyButton(int x1, int y1, const ShortText& keyName, std::uint8_t hintColour, const ShortText& hint) {
  // The hint starts 3 pixels right of the 50-pixel button: a button at x 210 puts it at 263, the
  // position main_texts.h checks.
  DrawPanel(x1, y1, x1 + 50, y1 + 24, 7, 15, 8);
  SetColor(6);
  DrawFrame(x1, y1, x1 + 50, y1 + 24);
  SetColor(0);
  DrawText(x1 + 5, y1 + 4, keyName);
  SetColor(hintColour);
  DrawText(x1 + 53, y1 + 4, hint);
}

void WaitForKeyChar(std::uint8_t a, std::uint8_t b) {
  for (;;) {
    const KeyStroke key = WaitKey();
    if (key.ch == a || key.ch == b) return;
  }
}

// Enter replaces '3' with '1' just to keep the main loop going; no calculation starts, because
// ShowMainMenu clears the choice first. Esc leaves '3' standing.
void AskToExit() {
  AlertBeep();
  DrawWindow(168, 112, 472, 255, 7, 15, 0, 6);
  SetColor(14);
  DrawMessageBox(27, 180, 120, 460, 150, texts::ExitQuestion);
  DrawKeyButton(210, 171, AsciiText("Enter"), 11, texts::ExitEnterHint);
  DrawKeyButton(210, 201, AsciiText(" Esc "), 11, texts::ExitEscHint);
  SetWhite();
  for (;;) {
    const KeyStroke key = WaitKey();
    if (key.ch == KeyChar::Enter) {
      MenuChoice() = '1';
      return;
    }
    if (key.ch == KeyChar::Esc) return;
  }
}

}  // namespace

void ShowDamagedPicture() {
  AlertBeep();
  DrawWindow(168, 88, 472, 215, 7, 15, 0, 6);
  SetColor(14);
  DrawText(CentredTextX(texts::DamagedPictureLine1), 110, texts::DamagedPictureLine1);
  DrawText(CentredTextX(texts::DamagedPictureLine2), 135, texts::DamagedPictureLine2);
  DrawKeyButton(245, 171, AsciiText("Enter"), 10, texts::DamagedPictureHint);
  // Passing the same key twice leaves Enter as the only way out.
  WaitForKeyChar(KeyChar::Enter, KeyChar::Enter);
}

void RunMainLoop() {
  do {
    ShowMainMenu();
    // Wipes the F1 button and its hint, whose five cells run from x 588 to 628, before the choice
    // runs.
    ClearToBlack(538, 420, 630, 445);
    switch (MenuChoice()) {
      case Scan::F1: RunHelpChoice(); break;
      case '1': RunNewPersonChoice(); break;
      case '2': RunLastResultChoice(); break;
      case '3': AskToExit(); break;
      default: break;
    }
  } while (MenuChoice() != '3');
}

int RunProgram(const std::string& firstArgument) {
  StartUp(firstArgument);
  RunMainLoop();
  ShutDown();
  return 0;
}

}  // namespace paycalc
