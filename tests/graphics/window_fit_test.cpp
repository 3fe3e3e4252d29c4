// Where the picture goes in a window of any size, which window to open, and how
// the picture is smoothed when no whole scale fits.
#include "graphics/window_fit.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/smooth_scale.h"

namespace paycalc {
namespace {

struct FitCase {
  const char* what;
  int areaWidth, areaHeight, pictureWidth, pictureHeight, forcedScale;
  bool smooth;
  PictureFit expected;
};

const FitCase FitCases[] = {
    {"exactly 1x", 640, 480, 640, 480, 0, false, {1, 0, 0, 640, 480}},
    {"exactly 2x", 1280, 960, 640, 480, 0, false, {2, 0, 0, 1280, 960}},
    {"wide window: 1x centred", 1366, 768, 640, 480, 0, false, {1, 363, 144, 640, 480}},
    {"just short of 3x", 1919, 1440, 640, 480, 0, false, {2, 319, 240, 1280, 960}},
    {"tall window", 700, 1500, 640, 480, 0, false, {1, 30, 510, 640, 480}},
    {"forced 1x in a 2x window", 1280, 960, 640, 480, 1, false, {1, 320, 240, 640, 480}},
    {"forced 3x where only 2x fits", 1280, 960, 640, 480, 3, false, {2, 0, 0, 1280, 960}},
    {"smaller than 1x: smooth, width-bound", 320, 400, 640, 480, 0, false, {0, 0, 80, 320, 240}},
    {"smaller than 1x: smooth, height-bound", 500, 300, 640, 480, 0, false, {0, 50, 0, 400, 300}},
    {"smooth asked for", 1000, 1000, 640, 480, 0, true, {0, 0, 125, 1000, 750}},
    {"smooth landing on a whole scale", 1300, 960, 640, 480, 0, true, {2, 10, 0, 1280, 960}},
    {"monochrome 720x348 keeps its shape", 1000, 1000, 720, 348, 0, true, {0, 0, 258, 1000, 483}},
    {"monochrome 2x on a laptop", 1366, 768, 720, 348, 0, false, {1, 323, 210, 720, 348}},
    {"empty area", 0, 0, 640, 480, 0, false, {0, 0, 0, 1, 1}},
};

TEST(FitPicture, PlacesThePictureCentredAtTheLargestScaleThatFits) {
  for (const FitCase& c : FitCases) {
    EXPECT_EQ(FitPicture(c.areaWidth, c.areaHeight, c.pictureWidth, c.pictureHeight, c.forcedScale, c.smooth),
              c.expected)
        << c.what;
  }
}

TEST(DefaultWindowScale, IsTheLargestWholeScaleWhoseWindowFits) {
  struct Case {
    int usableWidth, usableHeight, frameWidth, frameHeight, pictureHeight, expected;
  } cases[] = {
      {1366, 768, 0, 0, 480, 1},                                // 2x (960) is taller than the screen
      {1920, 1080, 0, 0, 480, 2}, {1920, 1048, 2, 37, 480, 2},  // a panel and a title bar still leave room for 2x
      {1920, 990, 2, 37, 480, 1},                               // 2x with its title bar does not fit
      {3840, 2160, 0, 0, 480, 4},                               // a 4K screen
      {2560, 1600, 0, 0, 480, 3}, {640, 400, 0, 0, 480, 1},     // never below 1
      {1440, 700, 0, 0, 348, 2},                                // monochrome 720x348
  };
  for (const Case& c : cases) {
    const int width = c.pictureHeight == 348 ? 720 : 640;
    EXPECT_EQ(DefaultWindowScale(c.usableWidth, c.usableHeight, width, c.pictureHeight, c.frameWidth, c.frameHeight),
              c.expected)
        << c.usableWidth << "x" << c.usableHeight;
  }
}

std::vector<std::uint32_t> Scaled(const std::vector<std::uint8_t>& pixels, int width, int height, int toWidth,
                                  int toHeight) {
  std::array<std::uint32_t, 16> rgb{};
  rgb[1] = 0x0000AA;
  rgb[15] = 0xFFFFFF;
  SmoothScaler scaler;
  scaler.Resize(width, height, toWidth, toHeight);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(toWidth) * toHeight, 0x123456);
  scaler.Draw(pixels.data(), rgb, out.data(), toWidth, 0, toHeight);
  return out;
}

TEST(SmoothScaler, KeepsPlainAreasExactAndAveragesWhatAPixelCovers) {
  // A plain picture keeps its exact colour at any size, up or down.
  for (const auto& [toWidth, toHeight] : {std::pair{7, 5}, std::pair{333, 250}, std::pair{1000, 750}}) {
    const auto out = Scaled(std::vector<std::uint8_t>(640 * 480, 1), 640, 480, toWidth, toHeight);
    for (std::uint32_t pixel : out) ASSERT_EQ(pixel, 0x0000AAu) << toWidth << "x" << toHeight;
  }
  // A one-pixel checker of black and white halved: every pixel the mid grey.
  std::vector<std::uint8_t> checker(8 * 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) checker[y * 8 + x] = (x + y) % 2 ? 15 : 0;
  for (std::uint32_t pixel : Scaled(checker, 8, 4, 4, 2)) EXPECT_EQ(pixel, 0x808080u);
  // Doubled, it is the sharp picture: each pixel covers one screen pixel only.
  const auto doubled = Scaled(checker, 8, 4, 16, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x)
      EXPECT_EQ(doubled[y * 16 + x], checker[(y / 2) * 8 + x / 2] ? 0xFFFFFFu : 0u) << x << "," << y;
  // A white line one pixel wide, a third of the way in, shrunk to a third: one
  // column a third lit, nothing lost and nothing spilled further.
  std::vector<std::uint8_t> line(9 * 3, 0);
  for (int y = 0; y < 3; ++y) line[y * 9 + 4] = 15;
  const auto third = Scaled(line, 9, 3, 3, 1);
  EXPECT_EQ(third, (std::vector<std::uint32_t>{0, 0x555555, 0}));
}

TEST(SmoothScaler, RowsShowingCoverEveryPictureRowAScreenRowTouches) {
  SmoothScaler scaler;
  scaler.Resize(640, 480, 400, 300);
  int first = 0, end = 0;
  scaler.RowsShowing(0, 480, first, end);
  EXPECT_EQ(std::pair(first, end), std::pair(0, 300));
  scaler.RowsShowing(8, 9, first, end);  // screen row 8 lies in picture row 5 (5..5.625)
  EXPECT_EQ(std::pair(first, end), std::pair(5, 6));
  scaler.RowsShowing(7, 9, first, end);
  EXPECT_EQ(std::pair(first, end), std::pair(4, 6));
}

}  // namespace
}  // namespace paycalc
