// The window that lists a grade's permitted pays beside the form.
#pragma once

#include <cstdint>

namespace paycalc {

// Draws the ladder window of a grade 1 to 11 over (320, 140)-(612, 325): a white
// title bar with the caption and the grade, then 50 cells in five columns of ten,
// bottom rung first, every cell after the top rung repeating it. It does not save
// what lies beneath.
void ShowLadderView(std::int16_t grade);

}  // namespace paycalc
