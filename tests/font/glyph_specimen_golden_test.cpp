// The whole font against its approved picture: every code painted in a 16 x 16 grid,
// a mark over a dotted base cell, so that any change to any glyph shows as a diff to
// approve (see support/golden.h).
#include <gtest/gtest.h>

#include "font/glyph_table.h"
#include "support/golden.h"
#include "support/headless_fixture.h"

namespace paycalc {
namespace {

class GlyphSpecimen : public testing::HeadlessTest {};

TEST_F(GlyphSpecimen, EveryGlyphAsApproved) {
  constexpr int CellX = 40;
  constexpr int CellY = 30;
  Fb().Reset(16 * CellX, 16 * CellY);
  for (int code = 0; code < 256; ++code) {
    const int x = (code % 16) * CellX + 16;
    const int y = (code / 16) * CellY + 11;
    const auto c = static_cast<std::uint8_t>(code);
    const bool mark = ClassOf(c) == GlyphClass::Mark || ClassOf(c) == GlyphClass::StackableMark;
    if (mark) {
      // The base cell's corners, so that the mark's place over it shows.
      Fb().SetDrawColour(8);
      PlotPixel(x - 8, y);
      PlotPixel(x - 1, y + 13);
    }
    Fb().SetDrawColour(mark ? 14 : 15);
    PaintGlyph(c, mark ? x - 8 : x, y);
  }
  EXPECT_TRUE(testing::ScreenMatchesGolden("glyph_specimen", Fb(), false));
}

}  // namespace
}  // namespace paycalc
