// The seven-segment shapes, pixel for pixel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display.h"
#include "platform/headless/headless_host.h"
#include "platform/platform.h"
#include "widgets/segment.h"

namespace paycalc {
namespace {

class SegmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHost(&host);
    InitDisplay();
  }
  void TearDown() override { InstallHost(nullptr); }

  void Clear() {
    Screen().SetSolidFill(0);
    Screen().Bar(0, 0, Screen().MaxX(), Screen().MaxY());
  }

  // The 12 x 17 shape at (x, y): '#' for pixels in colour 3, '.' for the rest.
  std::vector<std::string> Shape(int x, int y) {
    std::vector<std::string> rows;
    for (int row = 0; row < 17; ++row) {
      std::string line;
      for (int column = 0; column < 12; ++column) {
        line += Screen().GetPixel(x + column, y + row) == 3 ? '#' : '.';
      }
      rows.push_back(line);
    }
    return rows;
  }

  int CountPixels(std::uint8_t colour) {
    int count = 0;
    for (std::uint8_t pixel : Screen().Pixels()) count += pixel == colour;
    return count;
  }

  HeadlessHost host;
};

const std::vector<std::string> Eight = {
    "#.########.#",  // a over the tops of f and b
    "##.######.##", "###......###", "###......###", "###......###", "###......###", "##........##",
    "#.########.#",  // g's top row beside the ends of f and b
    ".##########.", "#.########.#", "##........##", "###......###", "###......###", "###......###",
    "###......###", "##.######.##", "#.########.#",
};

const std::vector<std::string> One = {
    "...........#", "..........##", ".........###", ".........###", ".........###", ".........###",
    "..........##", "...........#", "............", "...........#", "..........##", ".........###",
    ".........###", ".........###", ".........###", "..........##", "...........#",
};

const std::vector<std::string> Colon = {
    "............", "............", "......#.....", ".....###....", "....#####...", ".....###....",
    "......#.....", "............", "............", "............", "......#.....", ".....###....",
    "....#####...", ".....###....", "......#.....", "............", "............",
};

TEST_F(SegmentTest, ShapesFollowTheSegmentRuns) {
  struct Case {
    char c;
    const std::vector<std::string>* shape;
  } const cases[] = {{'8', &Eight}, {'1', &One}, {':', &Colon}};
  for (const Case& c : cases) {
    Clear();
    SetColor(3);
    DrawSegmentChar(c.c, 100, 50);
    EXPECT_EQ(Shape(100, 50), *c.shape) << c.c;
  }
}

TEST_F(SegmentTest, DigitsLightTheirSegments) {
  // Probe one pixel inside each segment: a top, b upper right, c lower right,
  // d bottom, e lower left, f upper left, g middle.
  const int probe[7][2] = {{5, 0}, {11, 4}, {11, 12}, {5, 16}, {0, 12}, {0, 4}, {5, 8}};
  const char* lit[10] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};
  for (int digit = 0; digit <= 9; ++digit) {
    Clear();
    SetColor(3);
    DrawSegmentChar(static_cast<char>('0' + digit), 0, 0);
    for (int segment = 0; segment < 7; ++segment) {
      const bool on = std::string(lit[digit]).find(static_cast<char>('a' + segment)) != std::string::npos;
      EXPECT_EQ(Screen().GetPixel(probe[segment][0], probe[segment][1]) == 3, on)
          << "digit " << digit << " segment " << static_cast<char>('a' + segment);
    }
  }
}

TEST_F(SegmentTest, OtherCharactersDrawNothingButTakeTheirCell) {
  SetColor(3);
  DrawSegmentText(0, 0, "1 x-1");
  // Cells at 0, 16, 32, 48, 64: the ones at 0 and 64 hold a 1.
  EXPECT_EQ(Shape(0, 0), One);
  EXPECT_EQ(Shape(64, 0), One);
  EXPECT_EQ(CountPixels(3), 2 * 36);  // segments b and c, 18 pixels each
}

TEST_F(SegmentTest, ClockTextSpans124Pixels) {
  SetColor(3);
  DrawSegmentText(260, 10, "88:88:88");
  int left = 640, right = -1, top = 480, bottom = -1;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (Screen().GetPixel(x, y) != 3) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  EXPECT_EQ(left, 260);
  EXPECT_EQ(right, 260 + 123);
  EXPECT_EQ(top, 10);
  EXPECT_EQ(bottom, 26);
}

TEST_F(SegmentTest, TextsAreCutAt160Characters) {
  SetColor(3);
  // 161 ones: the last would start at x = 2560, far off; probe the count instead.
  DrawSegmentText(-16 * 150, 0, std::string(161, '1'));
  // Ones 150..159 land on 0..159; the 161st (x 160) must not be drawn.
  EXPECT_EQ(Screen().GetPixel(160 + 11, 4), 0);
  EXPECT_EQ(Screen().GetPixel(144 + 11, 4), 3);
}

}  // namespace
}  // namespace paycalc
