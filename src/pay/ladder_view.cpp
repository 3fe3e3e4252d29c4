#include "pay/ladder_view.h"

#include <algorithm>

#include "display/display.h"
#include "display/text.h"
#include "pay/ladder.h"
#include "pay/pay_texts.h"
#include "tax/amount_format.h"

namespace paycalc {

namespace {

constexpr int CellCount = 50;
constexpr int RowsPerColumn = 10;
constexpr int ColumnX[] = {335, 390, 445, 500, 555};
constexpr int FirstRowY = 181;
constexpr int RowStep = 13;

}  // namespace

void ShowLadderView(std::int16_t grade) {
  DrawWindow(320, 140, 612, 325, 3, 11, 0, 7);
  SetColor(15);
  DrawFilledFrame(331, 149, 601, 175);
  SetColor(1);
  DrawText(388, 158, LadderViewCaption + FormatAmount(grade, 1, 0));

  const std::span<const Amount> rungs = LadderRungs(grade);
  if (rungs.empty()) return;
  for (int k = 0; k < CellCount; ++k) {
    const std::size_t position = std::min<std::size_t>(static_cast<std::size_t>(k), rungs.size() - 1);
    DrawText(ColumnX[k / RowsPerColumn], FirstRowY + RowStep * (k % RowsPerColumn),
             FormatAmount(rungs[position], 1, 0));
  }
}

}  // namespace paycalc
