// The ladder view: its window, title bar and the 50 rung cells.
#include "pay/ladder_view.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/text.h"
#include "pay/ladder.h"
#include "pay/pay_texts.h"
#include "support/headless_fixture.h"

namespace paycalc {
namespace {

TEST(LadderViewCells, BottomRungFirstAndTheTopRepeated) {
  struct Case {
    int grade;
    // Grade 1 has 29 rungs, so cells 0 to 28 differ and cells 29 to 49 repeat 7260.
    int distinct;  // cells before the repeats
    std::int64_t top;
  } cases[] = {{1, 29, 7260}, {2, 27, 8690}, {8, 47, 42170}, {11, 31, 57190}};
  for (const Case& c : cases) {
    const auto grade = static_cast<std::int16_t>(c.grade);
    // A set keeps equal values once, so its size equals the number of cells only if no value
    // before the repeats occurs twice.
    std::set<AmountRaw> seen;
    for (int k = 0; k < c.distinct; ++k) {
      EXPECT_EQ(LadderViewCell(grade, k), LadderRungs(c.grade)[static_cast<std::size_t>(k)]);
      seen.insert(LadderViewCell(grade, k).Raw());
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.distinct));
    for (int k = c.distinct; k < LadderViewCells; ++k) EXPECT_EQ(LadderViewCell(grade, k), Amount(c.top));
  }
  // Cell 10 opens the second column and holds the eleventh rung, because the cells run down a
  // column before they move right.
  EXPECT_EQ(LadderViewCell(1, 10), Amount(5100));
}

TEST(LadderViewCells, FiveColumnsOfTen) {
  // Columns are 55 pixels apart and rows 13. Cell 25 is column 2, row 5: x = 335 + 2 * 55 = 445
  // and y = 181 + 5 * 13 = 246.
  struct Case {
    int k, x, y;
  } cases[] = {{0, 335, 181},  {9, 335, 298},  {10, 390, 181}, {25, 445, 246},
               {39, 500, 298}, {40, 555, 181}, {49, 555, 298}};
  for (const Case& c : cases) {
    EXPECT_EQ(LadderViewCellX(c.k), c.x) << c.k;
    EXPECT_EQ(LadderViewCellY(c.k), c.y) << c.k;
  }
}

class LadderViewDrawing : public testing::HeadlessTest {
 protected:
  void SetUp() override {
    // The base setup must be called by name, since this override replaces it.
    HeadlessTest::SetUp();
    EnterGraphics();
  }
};

TEST_F(LadderViewDrawing, WindowTitleAndCells) {
  ShowLadderView(1);
  Shot("ladder_view_grade_1");
  const std::vector<std::uint8_t> drawn = Fb().Pixels();

  // These points go inwards from the corner and test the colours apart from the full comparison
  // below, which itself relies on DrawWindow.
  EXPECT_EQ(Pixel(320, 140), 0);   // outline
  EXPECT_EQ(Pixel(321, 141), 3);   // border
  EXPECT_EQ(Pixel(324, 143), 11);  // band
  EXPECT_EQ(Pixel(331, 149), 15);  // title bar outline
  EXPECT_EQ(Pixel(340, 160), 15);  // title bar fill, left of the caption
  EXPECT_EQ(Pixel(599, 316), 7);   // interior under the last row

  // The same texts drawn at the listed positions give the same screen.
  ClearScreen();
  // The order matters: the title bar covers part of the window, and the caption goes on top of the
  // bar.
  DrawWindow(320, 140, 612, 325, 3, 11, 0, 7);
  SetColor(15);
  DrawFilledFrame(331, 149, 601, 175);
  SetColor(1);
  // Colour 1 stays set after the caption, so the cells below are expected in it too.
  DrawText(388, 158, LadderViewCaption + AsciiText("1"));
  // Typed as texts instead of read from LadderRungs, so wrong rungs or wrong number formatting
  // would show as different pixels.
  const char* grade1[] = {"4100", "4200", "4300", "4400", "4500", "4600", "4700", "4800", "4900", "5000",
                          "5100", "5200", "5300", "5400", "5510", "5620", "5730", "5840", "5960", "6080",
                          "6200", "6320", "6450", "6580", "6710", "6840", "6980", "7120", "7260"};
  const int columnX[] = {335, 390, 445, 500, 555};
  for (int k = 0; k < 50; ++k) {
    // From cell 29 on the last entry, index 28, is drawn again.
    DrawText(columnX[k / 10], 181 + 13 * (k % 10), AsciiText(grade1[k < 29 ? k : 28]));
  }
  EXPECT_TRUE(Fb().Pixels() == drawn);
}

}  // namespace
}  // namespace paycalc
