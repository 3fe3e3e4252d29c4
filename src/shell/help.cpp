/*
 * Paints the help screen, its frame first and the title, lines and key hint after it, then holds
 * the caller until Enter is read.
 */
#include "shell/help.h"

#include "display/display.h"
#include "display/text.h"
#include "keyboard/key_read.h"
#include "keys/keys.h"
#include "shell/help_texts.h"

namespace paycalc {

namespace {

constexpr int LineX = 10;
constexpr int FirstLineY = 110;
constexpr int LineSpacing = 28;

}  // namespace

void ShowHelp() {
  SetColor(7);
  DrawFrameOnBlack(0, 66, 639, 479);

  SetColor(13);
  DrawText(CentredTextX(texts::HelpTitle), 80, texts::HelpTitle);

  SetColor(11);
  int y = FirstLineY;
  for (const ShortText& line : texts::HelpLines) {
    DrawText(LineX, y, line);
    y += LineSpacing;
  }

  DrawPanel(240, 450, 290, 474, 7, 15, 8);
  SetBlack();
  DrawFrame(240, 450, 290, 474);
  DrawText(245, 455, AsciiText("Enter"));
  SetColor(14);
  DrawText(293, 455, texts::HelpEnterHint);

  // Other keys are read and dropped; the help is still on the screen on return.
  do {
    ReadKeyCodes();
  } while (LastKeyChar() != KeyChar::Enter);
}

}  // namespace paycalc
