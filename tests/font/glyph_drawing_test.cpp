// The font's drawing primitives and PaintGlyph on a real screen: bounds of runs,
// clipping at the screen's edges, transparency and the colour read at each call.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "font/glyph_table.h"
#include "platform/headless/headless_host.h"
#include "platform/platform.h"

namespace paycalc {
namespace {

// Tests here draw on a 64 by 48 headless screen and judge each call by the pixels it leaves. SetUp
// installs host_ first, and Lit() reads through host_ what the tests drew through Screen(). A test
// with several cases resets the screen and sets the colour again before each, so that no case
// counts another's pixels. Colour 0 means untouched, so drawing uses nonzero colours.
class GlyphDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHost(&host_);
    Screen().Reset(64, 48);
    Screen().SetDrawColour(14);
  }
  int Lit() {
    int n = 0;
    for (std::uint8_t p : host_.Screen().Pixels()) n += p != 0;
    return n;
  }
  HeadlessHost host_;
};

TEST_F(GlyphDrawingTest, RunsDrawTheirBoundsInclusiveAndNothingWhenReversed) {
  struct Case {
    void (*draw)();
    int pixels;
  };
  // Both ends count: PlotHRun(2, 9, 10) lights 9 - 2 + 1 = 8 pixels in row 10. PlotHRun(-3, 2, 0)
  // keeps only columns 0, 1 and 2.
  const Case cases[] = {
      {[] { PlotHRun(5, 4, 10); }, 0}, {[] { PlotVRun(10, 9, 8); }, 0}, {[] { PlotHRun(5, 5, 10); }, 1},
      {[] { PlotVRun(10, 9, 9); }, 1}, {[] { PlotHRun(2, 9, 10); }, 8}, {[] { PlotVRun(3, 0, 47); }, 48},
      {[] { PlotHRun(-3, 2, 0); }, 3},  // clipped at the left edge
      {[] { PlotPixel(64, 0); }, 0},  // just past the right edge
  };
  for (const Case& c : cases) {
    Screen().Reset(64, 48);
    Screen().SetDrawColour(14);
    c.draw();
    EXPECT_EQ(Lit(), c.pixels);
  }
  Screen().Reset(64, 48);
  Screen().SetDrawColour(14);
  PlotHRun(2, 4, 7);
  for (int x = 2; x <= 4; ++x) EXPECT_EQ(Screen().GetPixel(x, 7), 14);
  EXPECT_EQ(Screen().GetPixel(1, 7), 0);
  EXPECT_EQ(Screen().GetPixel(5, 7), 0);
}

TEST_F(GlyphDrawingTest, AGlyphPartlyOffScreenDrawsOnlyItsVisiblePixels) {
  constexpr std::uint8_t Letter = 161;
  // The origin leaves room on all sides; a glyph cut off here would make the reference shape too
  // small.
  PaintGlyph(Letter, 20, 20);
  std::vector<std::pair<int, int>> whole;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      if (Screen().GetPixel(x, y)) whole.push_back({x - 20, y - 20});
  ASSERT_FALSE(whole.empty());
  struct Origin {
    int x, y;
  };
  // Each origin cuts off another part: at {60, 40} only dx up to 3 and dy up to 7 can show.
  for (Origin o : {Origin{-3, -5}, Origin{60, 40}, Origin{-7, 10}, Origin{30, -13}}) {
    Screen().Reset(64, 48);
    Screen().SetDrawColour(14);
    PaintGlyph(Letter, o.x, o.y);
    int visible = 0;
    for (auto [dx, dy] : whole) {
      const int x = o.x + dx, y = o.y + dy;
      if (x >= 0 && x < 64 && y >= 0 && y < 48) {
        ++visible;
        EXPECT_EQ(Screen().GetPixel(x, y), 14);
      }
    }
    // The loop proves the expected pixels are lit; the equal total proves there are no others,
    // such as a clipped column wrapped to the opposite edge.
    EXPECT_EQ(Lit(), visible) << "origin " << o.x << ", " << o.y;
  }
}

TEST_F(GlyphDrawingTest, GlyphsAreTransparentAndIdempotent) {
  for (std::uint8_t code : {65, 163, 207, 235}) {
    Screen().Reset(64, 48);
    Screen().SetDrawColour(14);
    PaintGlyph(code, 24, 20);
    const std::vector<std::uint8_t> once = Screen().Pixels();
    PaintGlyph(code, 24, 20);
    EXPECT_EQ(Screen().Pixels(), once) << int(code);

    // Over a filled area: the glyph's pixels change colour, the rest keep theirs.
    Screen().Reset(64, 48);
    Screen().SetSolidFill(4);
    Screen().Bar(0, 0, 63, 47);
    Screen().SetDrawColour(14);
    PaintGlyph(code, 24, 20);
    for (std::size_t i = 0; i < once.size(); ++i)
      EXPECT_EQ(Screen().Pixels()[i], once[i] ? 14 : 4) << int(code) << " at " << i;
  }
}

TEST_F(GlyphDrawingTest, TheDrawingColourIsReadAtEachCall) {
  PaintGlyph(72, 0, 0);
  Screen().SetDrawColour(2);
  // Eight columns further on, so the two counts below read separate cells.
  PaintGlyph(72, 8, 0);
  int first = 0, second = 0;
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 8; ++x) {
      first += Screen().GetPixel(x, y) == 14;
      second += Screen().GetPixel(x + 8, y) == 2;
    }
  EXPECT_GT(first, 0);
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace paycalc
