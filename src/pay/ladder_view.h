// The window that lists a grade's permitted pays beside the form.
#pragma once

#include <cstdint>

#include "common/amount.h"

namespace paycalc {

inline constexpr int LadderViewCells = 50;

// The rung cell k (0 to 49) of the view shows: the rung at position min(k, n - 1)
// from the bottom. 0 for a grade outside the ladder.
Amount LadderViewCell(std::int16_t grade, int k);
// Where cell k is drawn: columns of ten at x 335, 390, 445, 500, 555, rows at
// y 181 + 13 (k mod 10).
int LadderViewCellX(int k);
int LadderViewCellY(int k);

// Draws the ladder window of a grade 1 to 11 over (320, 140)-(612, 325): a white
// title bar with the caption and the grade, then 50 cells in five columns of ten,
// bottom rung first, every cell after the top rung repeating it. It does not save
// what lies beneath.
void ShowLadderView(std::int16_t grade);

}  // namespace paycalc
