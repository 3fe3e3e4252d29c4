// The line editor's cursor: a block in the program-code state, an underline in the
// plain state and in number fields. Also used on its own as a pointer.
#pragma once

#include <cstdint>

namespace paycalc {

// Draws the cursor for the cell at (x, y) in the current colour: rows y+3..y+11 when
// block, rows y+10..y+11 otherwise, each from x+1 to x+7.
void DrawEditCursor(int x, int y, bool block);
// Draws the same shape in colour 0, then makes fieldColour current again.
void EraseEditCursor(int x, int y, bool block, std::uint8_t fieldColour);

}  // namespace paycalc
