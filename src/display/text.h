// Text drawing with the program font: one 8-pixel cell per advancing code, marks
// drawn over the previous cell, stackable marks lifted over an upper mark.
#pragma once

#include <cstdint>

#include "common/short_text.h"

namespace paycalc {

inline constexpr int CellWidth = 8;
// How far a stackable mark is raised over an upper mark or SARA AM.
inline constexpr int MarkLift = 5;

// What LiftMark did to the drawing position, for UnliftMark to undo.
enum class LiftState : std::uint8_t {
  None,
  OverCellBeforeSaraAm,  // after 207: 5 up and one cell left
  OverUpperMark,         // after 217..222: 5 up
};

// Draws text in the current drawing colour at (x, y), the top-left corner of the
// first cell. Cut at 160 codes; 96 is skipped without a cell. The colour current at
// the call is set again before each code, and is current on return.
void DrawText(int x, int y, const ShortText& text);
// Draws one code; on return x is 8 less for a mark, unchanged otherwise. The caller
// adds 8 afterwards. A code without a glyph draws nothing.
void DrawGlyph(std::uint8_t code, std::uint8_t previous, int& x, int& y);
// Before a stackable mark: moves the position according to the previous code.
void LiftMark(std::uint8_t previous, int& x, int& y, LiftState& state);
// After the stackable mark: undoes LiftMark and clears the state.
void UnliftMark(LiftState& state, int& x, int& y);
// x at which n cells are centred on the 640-pixel screen: 320 - 4n.
int CentredX(int cells);
// x at which text is centred, counting codes 32..91, 93..95, 97..126 and 160..214
// (so PHINTHU counts, and 128..159 and the marks from 215 up do not).
int CentredTextX(const ShortText& text);

}  // namespace paycalc
