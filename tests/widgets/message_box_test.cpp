// The message bar: a filled bar in the caller's colour, the text in colour 0 centred
// on the screen by its cell count.
#include "widgets/message_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "display/display.h"
#include "display/text.h"
#include "font/program_text.h"
#include "platform/headless/headless_host.h"
#include "platform/platform.h"

namespace paycalc {
namespace {

class MessageBoxTest : public testing::Test {
 protected:
  void SetUp() override { InstallHost(&host); }
  void TearDown() override { MonoMode() = false; }

  // The screen a bar and a text drawn by hand at (textX, textY) make.
  std::vector<std::uint8_t> Expected(std::uint8_t colour, int x1, int y1, int x2, int y2, int textX, int textY,
                                     const ShortText& text) {
    HeadlessHost reference;
    InstallHost(&reference);
    SetColor(colour);
    SetSolidFill(CurrentColour());
    FillBar(x1 + 3, y1 + 2, x2 - 3, y2 - 2);
    reference.Screen().Rectangle(x1, y1, x2, y2);
    SetBlack();
    DrawText(textX, textY, text);
    InstallHost(&host);
    return reference.Screen().Pixels();
  }

  HeadlessHost host;
};

struct BarCase {
  std::uint8_t colour;
  int cells;
  int x1, y1, x2, y2;
  int textX;  // where the text must start
};

TEST_F(MessageBoxTest, TextIsCentredOnTheScreenByItsCells) {
  const ShortText text = AsciiText("Press Esc to end, Enter");
  const std::vector<BarCase> cases = {
      {14, 27, 180, 120, 460, 150, 212},  // exit question
      {14, 25, 180, 120, 460, 150, 220},  // no-result message
      {3, 54, 93, 298, 547, 328, 104},    // name entry hint
      {3, 25, 93, 177, 547, 207, 220},    // name prompt
      {12, 66, 4, 447, 635, 477, 56},     // printer message
  };
  for (const BarCase& c : cases) {
    HeadlessHost fresh;
    InstallHost(&fresh);
    SetColor(c.colour);
    DrawMessageBox(c.cells, c.x1, c.y1, c.x2, c.y2, text);
    const auto actual = fresh.Screen().Pixels();
    EXPECT_EQ(actual, Expected(c.colour, c.x1, c.y1, c.x2, c.y2, c.textX, c.y1 + 11, text)) << "cells " << c.cells;
    InstallHost(&fresh);
    // The caller's colour is current again and the fill is solid in it.
    EXPECT_EQ(CurrentColour(), c.colour);
    EXPECT_TRUE(fresh.Screen().FillIsSolid());
    EXPECT_EQ(fresh.Screen().FillColour(), c.colour);
    InstallHost(&host);
  }
}

TEST_F(MessageBoxTest, BarIsOutlinedAndFilledInsetThreeByTwo) {
  SetColor(3);
  DrawMessageBox(25, 93, 177, 547, 207, ShortText{});
  const Framebuffer& s = host.Screen();
  // The outline, the gap between outline and fill, and the fill's corners.
  EXPECT_EQ(s.GetPixel(93, 177), 3);
  EXPECT_EQ(s.GetPixel(547, 207), 3);
  EXPECT_EQ(s.GetPixel(320, 177), 3);
  EXPECT_EQ(s.GetPixel(94, 178), 0);
  EXPECT_EQ(s.GetPixel(95, 190), 0);
  EXPECT_EQ(s.GetPixel(320, 178), 0);
  EXPECT_EQ(s.GetPixel(96, 179), 3);
  EXPECT_EQ(s.GetPixel(544, 205), 3);
  EXPECT_EQ(s.GetPixel(545, 205), 0);
  EXPECT_EQ(s.GetPixel(544, 206), 0);
  // An empty text draws the bar only: the whole fill is cyan.
  for (int y = 179; y <= 205; ++y)
    for (int x = 96; x <= 544; ++x) ASSERT_EQ(s.GetPixel(x, y), 3) << x << "," << y;
  EXPECT_EQ(CurrentColour(), 3);
}

TEST_F(MessageBoxTest, MonoModeDrawsAWhiteBarWithBlackText) {
  MonoMode() = true;
  const ShortText text = AsciiText("Printer not ready");
  SetColor(3);
  DrawMessageBox(17, 180, 120, 460, 150, text);
  EXPECT_EQ(host.Screen().GetPixel(200, 130), 15);
  EXPECT_EQ(host.Screen().Pixels(), Expected(15, 180, 120, 460, 150, 252, 131, text));
  EXPECT_EQ(CurrentColour(), 15);
}

TEST_F(MessageBoxTest, TextRunsPastTheBarWhenItIsWider) {
  // A grey screen shows the colour-0 text where it leaves the bar; it is not clipped.
  SetSolidFill(7);
  FillBar(0, 0, 639, 479);
  const ShortText text = AsciiText("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");  // 40 cells
  SetColor(14);
  DrawMessageBox(40, 240, 120, 400, 150, text);
  HeadlessHost reference;
  InstallHost(&reference);
  SetSolidFill(7);
  FillBar(0, 0, 639, 479);
  SetColor(14);
  SetSolidFill(14);
  FillBar(243, 122, 397, 148);
  reference.Screen().Rectangle(240, 120, 400, 150);
  SetBlack();
  DrawText(160, 131, text);
  InstallHost(&host);
  EXPECT_EQ(host.Screen().Pixels(), reference.Screen().Pixels());
}

}  // namespace
}  // namespace paycalc
