// Text drawing with the program font: one 8-pixel cell per advancing code, marks
// drawn over the previous cell, stackable marks lifted over an upper mark.
#pragma once

#include <cstdint>

#include "font/short_text.h"

namespace paycalc {

inline constexpr int CellWidth = 8;

// Draws text in the current drawing colour at (x, y), the top-left corner of the
// first cell. The colour current at the call is set again before each code.
void DrawText(int x, int y, const ShortText& text);
// Draws one code; on return x is 8 less for a mark, unchanged otherwise. The caller
// adds 8 afterwards.
void DrawGlyph(std::uint8_t code, std::uint8_t previous, int& x, int& y);
// x at which n cells are centred on the 640-pixel screen: 320 - 4n.
int CentredX(int cells);
// x at which text is centred, counting codes as the centring rule counts them.
int CentredTextX(const ShortText& text);

}  // namespace paycalc
