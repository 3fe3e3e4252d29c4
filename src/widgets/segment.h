// Seven-segment characters for the clock, drawn pixel by pixel in the current
// drawing colour. A character cell is 16 pixels wide; the shapes take columns x to
// x+11 and rows y to y+16.
#pragma once

#include <string_view>

namespace paycalc {

inline constexpr int SegmentCellWidth = 16;
inline constexpr std::size_t SegmentTextLimit = 160;

// Draws a digit or the colon with its top-left corner at (x, y); any other
// character draws nothing.
void DrawSegmentChar(char c, int x, int y);
// Draws each character (at most 160) one cell further right than the one before.
void DrawSegmentText(int x, int y, std::string_view text);

}  // namespace paycalc
