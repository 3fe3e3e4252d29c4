/*
 * Draws a dialogue's text line, taking the bar's colour from the caller and putting it back after
 * the text in colour 0.
 */
#include "widgets/message_box.h"

#include "display/display.h"
#include "display/text.h"

namespace paycalc {

void DrawMessageBox(int cells, int x1, int y1, int x2, int y2, const ShortText& text) {
  const std::uint8_t colour = CurrentColour();
  const int textX = CentredX(cells);
  SetColor(colour);
  DrawFilledFrame(x1, y1, x2, y2);
  SetBlack();
  DrawText(textX, y1 + 11, text);
  SetColor(colour);
}

}  // namespace paycalc
