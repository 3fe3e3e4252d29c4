/*
 * Draws panels, windows and frames on a headless host and reads single pixels back, on the 640 by
 * 480 colour screen and the 720 by 348 mono one. The fixture enters colour graphics before each
 * test, and a mono test starts the host again, so it sets its colours after that. The draw and
 * fill colours are state shared by the drawing calls, so the tests also check which ones a shape
 * leaves behind. The last test reads queued keys.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "display/display.h"
#include "keyboard/key_read.h"
#include "support/headless_fixture.h"

namespace paycalc {
namespace {

class Toolkit : public testing::HeadlessTest {
 protected:
  // The option has to be set before Start, and graphics entered again after it, because the call
  // in SetUp was made for the colour host.
  void StartMono() {
    HeadlessOptions options;
    options.mono = true;
    Start(options);
    EnterGraphics();
  }
  void SetUp() override {
    HeadlessTest::SetUp();
    EnterGraphics();
  }
};

struct Probe {
  int x, y, colour;
};

// Uses EXPECT, so a wrong pixel does not hide the probes after it.
void ExpectProbes(Toolkit& t, std::initializer_list<Probe> probes, const char* what) {
  for (const Probe& p : probes) EXPECT_EQ(t.Fb().GetPixel(p.x, p.y), p.colour) << what << " at " << p.x << "," << p.y;
}

TEST_F(Toolkit, InitDisplayChoosesTheModeAndSolidWhiteFill) {
  EXPECT_FALSE(MonoMode());
  EXPECT_EQ(Fb().Width(), 640);
  EXPECT_EQ(Fb().Height(), 480);
  EXPECT_TRUE(Fb().FillIsSolid());
  EXPECT_EQ(Fb().FillColour(), 15);
  StartMono();
  EXPECT_TRUE(MonoMode());
  EXPECT_EQ(Fb().Width(), 720);
  EXPECT_EQ(Fb().Height(), 348);
}

TEST_F(Toolkit, SetColorMapsEveryNonZeroColourToWhiteInMonoMode) {
  SetColor(7);
  EXPECT_EQ(CurrentColour(), 7);
  StartMono();
  for (int c : {7, 8, 14, 1}) {
    SetColor(static_cast<std::uint8_t>(c));
    EXPECT_EQ(CurrentColour(), 15);
  }
  // Black must stay 0 in mono, or erasing by drawing in black would paint white.
  SetColor(0);
  EXPECT_EQ(CurrentColour(), 0);
  SetWhite();
  EXPECT_EQ(CurrentColour(), 15);
  SetBlack();
  EXPECT_EQ(CurrentColour(), 0);
}

TEST_F(Toolkit, RaisedAndPressedPanelsSwapTheBevels) {
  // The colours are the face, the upper and left bevel, then the lower and right bevel; a pressed
  // panel swaps the last two. Down column 60 the raised panel reads 0 at row 37, 15 at 38, 0 at
  // 39, then the face's 7, and 8 at 64 inside the outline at 65.
  DrawPanel(0, 37, 125, 65, 7, 15, 8);
  ExpectProbes(*this,
               {{60, 37, 0},
                {60, 38, 15},
                {60, 39, 0},
                {60, 50, 7},
                {1, 50, 15},
                {124, 50, 8},
                {60, 64, 8},
                {60, 65, 0},
                {0, 50, 0},
                {125, 50, 0}},
               "raised");
  EXPECT_EQ(CurrentColour(), 0);
  // The fill left behind is the last colour passed: 8 here, 15 for the pressed panel.
  EXPECT_EQ(Fb().FillColour(), 8);
  DrawPanel(0, 37, 125, 65, 7, 8, 15);
  ExpectProbes(*this, {{60, 38, 8}, {1, 50, 8}, {124, 50, 15}, {60, 64, 15}, {60, 50, 7}}, "pressed");
  EXPECT_EQ(Fb().FillColour(), 15);
}

TEST_F(Toolkit, MonoPanelIsOutlinesAndCornersOverAnUnpaintedFace) {
  StartMono();
  SetColor(15);
  Fb().PutPixel(60, 50, 15);  // something already on the face stays
  DrawPanel(0, 37, 125, 65, 7, 15, 8);
  // Every pixel of the panel: the outline, the outline inset by 4, the four corner
  // diagonals, and the pixel that was there before; nothing else is drawn.
  const int x1 = 0, y1 = 37, x2 = 125, y2 = 65;
  // True on the one-pixel border of a rectangle whose corners are included, and false inside it.
  auto onOutline = [](int x, int y, int left, int top, int right, int bottom) {
    const bool inX = x >= left && x <= right, inY = y >= top && y <= bottom;
    return (inX && (y == top || y == bottom)) || (inY && (x == left || x == right));
  };
  for (int y = y1 - 1; y <= y2 + 1; ++y) {
    // The scan goes one pixel past the panel to catch drawing that spills over; on the left it
    // stops at 0, where the screen begins.
    for (int x = std::max(0, x1 - 1); x <= x2 + 1; ++x) {
      const int dx = x - x1, dy = y - y1, rx = x2 - x, by = y2 - y;
      // A pixel lies on a corner diagonal when its distances from two adjoining edges are equal
      // and at most 4. At 123, 39 both the right and the top edge are 2 away, so it is ink. Each
      // diagonal joins an outer corner to the matching inner one, as from 0, 37 to 4, 41.
      const bool diagonal = (dx >= 0 && dx <= 4 && dx == dy) || (rx >= 0 && rx <= 4 && rx == dy) ||
                            (rx >= 0 && rx <= 4 && rx == by) || (dx >= 0 && dx <= 4 && dx == by);
      const bool ink = onOutline(x, y, x1, y1, x2, y2) || onOutline(x, y, x1 + 4, y1 + 4, x2 - 4, y2 - 4) || diagonal ||
                       (x == 60 && y == 50);
      ASSERT_EQ(Pixel(x, y), ink ? 15 : 0) << "mono panel at " << x << ", " << y;
    }
  }
  EXPECT_EQ(CurrentColour(), 15);
}

TEST_F(Toolkit, WindowIsFiveNestedRectanglesWithATwoPixelRim) {
  // The rim of 0 around the face is at columns 178 and 179 and at rows 119 and 120. The face of 6
  // therefore starts 12 columns in, at 180 and 460, but only 9 rows down, at 121.
  DrawWindow(168, 112, 472, 255, 7, 15, 0, 6);
  ExpectProbes(*this,
               {{168, 180, 0},
                {169, 180, 7},
                {171, 180, 0},
                {172, 180, 15},
                {175, 180, 0},
                {176, 180, 7},
                {178, 180, 0},
                {179, 180, 0},
                {180, 180, 6},
                {461, 180, 0},
                {460, 180, 6},
                {320, 119, 0},
                {320, 120, 0},
                {320, 121, 6}},
               "window");
  EXPECT_EQ(CurrentColour(), 0);
  EXPECT_EQ(Fb().FillColour(), 6);
}

TEST_F(Toolkit, MonoWindowIsFramedOnBlack) {
  StartMono();
  // White is laid under the window's left part first, so the black read at 166, 172 and 200 must
  // have been painted by DrawWindow. Column 166 lies outside the window's left edge at 168, so the
  // black reaches past the frame.
  SetSolidFill(15);
  FillBar(100, 100, 300, 200);
  SetColor(15);
  DrawWindow(168, 112, 472, 255, 7, 15, 0, 6);
  ExpectProbes(*this,
               {{166, 150, 0},
                {168, 150, 15},
                {169, 150, 15},
                {170, 150, 15},
                {171, 150, 15},
                {176, 150, 15},
                {177, 150, 15},
                {178, 150, 15},
                {172, 150, 0},
                {200, 150, 0}},
               "mono window");
  // Neither the 15 set above nor the 6 passed in: in mono the window leaves fill colour 1.
  EXPECT_EQ(Fb().FillColour(), 1);
  EXPECT_EQ(CurrentColour(), 15);
}

TEST_F(Toolkit, FramesLeaveTheFillStyleTheirContractSays) {
  SetColor(14);
  DrawFilledFrame(4, 447, 635, 477);
  // The filled frame takes the current draw colour for its inside and leaves it as the fill.
  EXPECT_EQ(Fb().FillColour(), 14);
  ExpectProbes(*this, {{4, 460, 14}, {5, 460, 0}, {7, 460, 14}, {320, 448, 0}, {320, 449, 14}}, "filled");
  // Set to 9 so that the 1 left by DrawFrameOnBlack can only be its own doing.
  SetSolidFill(9);
  DrawFrameOnBlack(100, 100, 200, 150);
  EXPECT_EQ(Fb().FillColour(), 1);
  EXPECT_EQ(Fb().GetPixel(98, 98), 0);
  EXPECT_EQ(Fb().GetPixel(103, 102), 14);
  // The inner line lies 3 columns in but 2 rows down: columns 10 and 13, and row 12, with column
  // 11 left empty between the lines.
  DrawDoubleFrame(10, 10, 30, 30);
  ExpectProbes(*this, {{10, 20, 14}, {13, 20, 14}, {20, 12, 14}, {11, 20, 0}}, "double");
}

TEST_F(Toolkit, ShapesReachingPastTheMonoScreenAreClipped) {
  StartMono();
  SetColor(15);
  // The mono screen ends at row 347. The left side is drawn down to that row, but the bottom edge,
  // meant for 479, must vanish rather than move up to it, so 320, 347 stays 0.
  DrawDoubleFrame(0, 66, 639, 479);
  EXPECT_EQ(Fb().GetPixel(0, 347), 15);
  EXPECT_EQ(Fb().GetPixel(320, 347), 0);
  DrawWindow(100, 300, 400, 479, 7, 15, 0, 1);
  EXPECT_EQ(Fb().GetPixel(100, 347), 15);
}

TEST_F(Toolkit, ReadKeyCodesKeepsCharacterAndScanCode) {
  // Both keys are queued at once and each ReadKeyCodes takes one, replacing the character and the
  // scan code together. F1 has no character, so only its scan code 59 tells it apart; the keypad 4
  // gives both '4' and 75.
  Host().QueueScript("{F1}{KP4}");
  ReadKeyCodes();
  EXPECT_EQ(LastKeyChar(), 0);
  EXPECT_EQ(LastKeyScan(), 59);
  ReadKeyCodes();
  EXPECT_EQ(LastKeyChar(), '4');
  EXPECT_EQ(LastKeyScan(), 75);
}

}  // namespace
}  // namespace paycalc
