/*
 * Draws a grade's rungs as a fixed grid, where the cell number alone gives both the rung and its
 * place on the screen.
 */
#include "pay/ladder_view.h"

#include <algorithm>

#include "common/amount_format.h"
#include "display/display.h"
#include "display/text.h"
#include "pay/ladder.h"
#include "pay/pay_texts.h"

namespace paycalc {

namespace {

constexpr int RowsPerColumn = 10;
constexpr int ColumnX[] = {335, 390, 445, 500, 555};
constexpr int FirstRowY = 181;
constexpr int RowStep = 13;

}  // namespace

Amount LadderViewCell(std::int16_t grade, int k) {
  const std::span<const Amount> rungs = LadderRungs(grade);
  if (rungs.empty() || k < 0) return 0;
  // Grade 1 has 29 rungs, so cells 28 to 49 all show 7260.
  return rungs[std::min(static_cast<std::size_t>(k), rungs.size() - 1)];
}

int LadderViewCellX(int k) { return ColumnX[(k / RowsPerColumn) % 5]; }

// Cells run down a column first: cell 23 is in column 2, row 3, at x 445 and y 220.
int LadderViewCellY(int k) { return FirstRowY + RowStep * (k % RowsPerColumn); }

void ShowLadderView(std::int16_t grade) {
  DrawWindow(320, 140, 612, 325, 3, 11, 0, 7);
  SetColor(15);
  DrawFilledFrame(331, 149, 601, 175);
  SetColor(1);
  DrawText(388, 158, LadderViewCaption + FormatAmount(grade, 1, 0));

  // An unknown grade keeps the empty window instead of 50 zeros.
  if (LadderRungs(grade).empty()) return;
  for (int k = 0; k < LadderViewCells; ++k) {
    DrawText(LadderViewCellX(k), LadderViewCellY(k), FormatAmount(LadderViewCell(grade, k), 1, 0));
  }
}

}  // namespace paycalc
