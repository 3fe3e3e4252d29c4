/*
 * Draws lines, bars, polygons and saved images on small framebuffers and reads the pixels back.
 * Each test builds its own Framebuffer, so nothing carries over between tests. Within a test the
 * drawing colour and the fill stay in force until set again, so the order of the calls matters.
 */
#include "graphics/framebuffer.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace paycalc {
namespace {

using Ink = std::set<std::pair<int, int>>;

// Asking for colour 0 would also collect pixels never painted, since a new buffer reads 0 there.
Ink InkOf(const Framebuffer& fb, std::uint8_t colour) {
  Ink ink;
  for (int y = 0; y < fb.Height(); ++y)
    for (int x = 0; x < fb.Width(); ++x)
      if (fb.GetPixel(x, y) == colour) ink.insert({x, y});
  return ink;
}

TEST(Framebuffer, LinesAreOnePixelWideWithBothEnds) {
  Framebuffer fb(32, 32);
  fb.SetDrawColour(4);
  fb.Line(2, 3, 9, 3);
  fb.Line(20, 1, 20, 4);
  fb.Line(0, 10, 5, 15);  // 45 degrees: one pixel per row
  Ink expected;
  for (int x = 2; x <= 9; ++x) expected.insert({x, 3});
  for (int y = 1; y <= 4; ++y) expected.insert({20, y});
  for (int i = 0; i <= 5; ++i) expected.insert({i, 10 + i});
  // Comparing whole sets catches stray pixels as well as missing ones.
  EXPECT_EQ(InkOf(fb, 4), expected);
}

TEST(Framebuffer, BarFillsCornersIncludedWithoutOutline) {
  Framebuffer fb(16, 16);
  fb.SetDrawColour(9);
  fb.SetSolidFill(3);
  fb.Bar(2, 2, 4, 3);
  // Columns 2 to 4 by rows 2 to 3 make 3 x 2 = 6.
  EXPECT_EQ(InkOf(fb, 3).size(), 6u);
  EXPECT_TRUE(InkOf(fb, 9).empty());
}

TEST(Framebuffer, PatternFillAnchorsToTheScreenAndPaintsClearBitsZero) {
  Framebuffer fb(16, 16);
  fb.SetSolidFill(5);
  // The ground of 5 tells a clear pattern bit, painted 0, from a pixel the bar never reached.
  fb.Bar(0, 0, 15, 15);
  fb.SetPatternFill({0x80, 0, 0, 0, 0, 0, 0, 0x01}, 14);
  fb.Bar(8, 8, 15, 15);
  EXPECT_EQ(fb.GetPixel(8, 8), 14);    // row 0, leftmost bit
  EXPECT_EQ(fb.GetPixel(15, 15), 14);  // row 7, rightmost bit
  EXPECT_EQ(fb.GetPixel(9, 8), 0);
  EXPECT_EQ(fb.GetPixel(7, 7), 5);  // outside the bar untouched
}

TEST(Framebuffer, PolygonIsFilledThenOutlinedInTheDrawingColour) {
  Framebuffer fb(32, 32);
  fb.SetDrawColour(0);
  fb.SetSolidFill(7);
  const Point square[4] = {{2, 2}, {10, 2}, {10, 8}, {2, 8}};
  fb.SetSolidFill(15);
  // Without this white ground the outline in 0 would look the same as an empty buffer.
  fb.Bar(0, 0, 31, 31);
  fb.SetSolidFill(7);
  fb.FillPolygon(square, 4);
  for (int x = 2; x <= 10; ++x) {
    EXPECT_EQ(fb.GetPixel(x, 2), 0);
    EXPECT_EQ(fb.GetPixel(x, 8), 0);
  }
  for (int y = 3; y <= 7; ++y)
    for (int x = 3; x <= 9; ++x) EXPECT_EQ(fb.GetPixel(x, y), 7) << x << "," << y;
  EXPECT_EQ(fb.GetPixel(11, 5), 15);
  EXPECT_EQ(fb.GetPixel(1, 5), 15);
}

TEST(Framebuffer, DrawingOutsideTheScreenIsDiscarded) {
  Framebuffer fb(20, 10);
  fb.SetDrawColour(2);
  fb.SetSolidFill(2);
  fb.Line(-5, 5, 30, 5);
  fb.Bar(15, 8, 40, 40);
  fb.PutPixel(-1, -1, 2);
  EXPECT_EQ(InkOf(fb, 2).size(), 20u + 5u * 2u);  // the visible row and the visible 5x2 of the bar
  EXPECT_EQ(fb.GetPixel(100, 100), 0);
}

TEST(Framebuffer, SavedImageComesBackWhereAsked) {
  Framebuffer fb(40, 40);
  fb.SetSolidFill(12);
  fb.Bar(5, 5, 9, 7);
  std::vector<std::uint8_t> image;
  // The saved area is one pixel wider than the bar on every side, so the bar's corner (5, 5)
  // returns at (21, 21) and (20, 20) shows the margin.
  fb.GetImage(4, 4, 10, 8, image);
  EXPECT_EQ(image.size(), Framebuffer::ImageSize(4, 4, 10, 8));
  fb.SetSolidFill(0);
  // Wiping the screen leaves PutImage as the only source of the 5 x 3 = 15 pixels counted below.
  fb.Bar(0, 0, 39, 39);
  fb.PutImage(20, 20, image);
  EXPECT_EQ(fb.GetPixel(21, 21), 12);
  EXPECT_EQ(fb.GetPixel(25, 23), 12);
  EXPECT_EQ(fb.GetPixel(20, 20), 0);
  EXPECT_EQ(InkOf(fb, 12).size(), 15u);
  // A save buffer for the rectangle (0, 0)-(320, 300) holds 321 x 301 pixels.
  EXPECT_EQ(Framebuffer::ImageSize(0, 0, 320, 300), 4u + 321u * 301u);
}

TEST(Framebuffer, GenerationCountsOnlyRealChanges) {
  Framebuffer fb(8, 8);
  const auto start = fb.Generation();
  fb.PutPixel(1, 1, 0);  // already 0
  fb.SetBackground(0);
  EXPECT_EQ(fb.Generation(), start);
  fb.PutPixel(1, 1, 3);
  fb.SetBackground(1);
  // One step for the pixel, one for the background.
  EXPECT_EQ(fb.Generation(), start + 2);
}

}  // namespace
}  // namespace paycalc
