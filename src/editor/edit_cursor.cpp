/*
 * Paints the cursor as horizontal runs; erasing repaints the same shape in black, so it needs the
 * block value used to draw.
 */
#include "editor/edit_cursor.h"

#include "display/display.h"
#include "font/glyph_table.h"

namespace paycalc {

void DrawEditCursor(int x, int y, bool block) {
  const int firstRow = block ? y + 3 : y + 10;
  for (int row = firstRow; row <= y + 11; ++row) PlotHRun(x + 1, x + 7, row);
}

void EraseEditCursor(int x, int y, bool block, std::uint8_t fieldColour) {
  SetBlack();
  DrawEditCursor(x, y, block);
  SetColor(fieldColour);
}

}  // namespace paycalc
