// The dot image of the screen, byte for byte.
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/platform.h"
#include "support/printer_scripted.h"
#include "tax/hardcopy.h"
#include "tax/printer_channel.h"

namespace paycalc {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Band k covers the eight screen rows from 8k to 8k + 7. Each call starts from an empty vector, so
// the result holds that band alone.
Bytes Band(const Framebuffer& screen, int k) {
  Bytes out;
  EncodeBand(screen, k, out);
  return out;
}

// The bytes a printed band of n columns starts with.
Bytes BandHead(int n) {
  // The column count goes low byte first: 640 is 128 + 2 * 256, so it is sent as 128, 2.
  return {27, 51, 16, 27, 42, 38, static_cast<std::uint8_t>(n % 256), static_cast<std::uint8_t>(n / 256)};
}

// The three bytes of column x in an encoded band.
Bytes ColumnOf(const Bytes& band, int x) {
  // Skips the eight bytes of the head. The band must be a printed one with more than x columns, or
  // the iterators run past its end.
  const auto at = band.begin() + 8 + 3 * x;
  return Bytes(at, at + 3);
}

// The top four bits fill the upper byte and the bottom four the lower, each bit becoming two. 0xA5
// is 1010 0101: 1010 becomes 11001100, which is 204, and 0101 becomes 00110011, which is 51.
TEST(PinDoubling, EachPixelLightsTwoNeighbouringPins) {
  struct Case {
    std::uint8_t b, upper, lower;
  } cases[] = {
      {0x80, 192, 0}, {0x40, 48, 0}, {0x20, 12, 0}, {0x10, 3, 0},     {0x08, 0, 192},
      {0x04, 0, 48},  {0x02, 0, 12}, {0x01, 0, 3},  {0xFF, 255, 255}, {0xA5, 204, 51},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpperDots(c.b), c.upper) << int(c.b);
    EXPECT_EQ(LowerDots(c.b), c.lower) << int(c.b);
  }
}

// A band without ink still moves the paper on, so the bands below it keep their place.
TEST(BandEncoding, EmptyBandIsOneLineFeed) {
  Framebuffer screen(640, 480);
  EXPECT_EQ(Band(screen, 0), Bytes{10});
}

// The search for the last inked column does not look at column 0. Once column 1 has a pixel the
// band is two columns wide, and the ink in column 0 is then sent with it.
TEST(BandEncoding, InkOnlyInColumnZeroCountsAsEmpty) {
  Framebuffer screen(640, 480);
  for (int y = 0; y < 8; ++y) screen.PutPixel(0, y, 15);
  EXPECT_EQ(Band(screen, 0), Bytes{10});
  screen.PutPixel(1, 3, 15);
  const Bytes band = Band(screen, 0);
  ASSERT_EQ(band.size(), 8u + 2 * 3 + 1);
  EXPECT_EQ(Bytes(band.begin(), band.begin() + 8), BandHead(2));
  EXPECT_EQ(ColumnOf(band, 0), (Bytes{255, 255, 0}));
  EXPECT_EQ(ColumnOf(band, 1), (Bytes{3, 0, 0}));
}

// Row 9 is row 1 of band 1, whose pins are 48 in the upper byte. The columns run from 0 to the
// last inked one, so x = 100 gives 101 of them, and the bands on either side stay empty.
TEST(BandEncoding, OnePixelAt100And9) {
  Framebuffer screen(640, 480);
  screen.PutPixel(100, 9, 15);
  EXPECT_EQ(Band(screen, 0), Bytes{10});
  EXPECT_EQ(Band(screen, 2), Bytes{10});
  const Bytes band = Band(screen, 1);
  Bytes expected = BandHead(101);
  for (int x = 0; x < 101; ++x) expected.insert(expected.end(), {static_cast<std::uint8_t>(x == 100 ? 48 : 0), 0, 0});
  expected.push_back(10);
  EXPECT_EQ(band, expected);
}

// Band 5 starts at screen row 40. Rows 0 to 3 land in the first byte and 4 to 7 in the second, the
// topmost row in the highest bits; the third byte stays 0.
TEST(BandEncoding, RowsOfTheBandMapToPinsTopToBottom) {
  struct Case {
    int row;  // within band 5
    Bytes column;
  } cases[] = {{0, {192, 0, 0}}, {3, {3, 0, 0}}, {4, {0, 192, 0}}, {7, {0, 3, 0}}};
  for (const Case& c : cases) {
    Framebuffer screen(640, 480);
    screen.PutPixel(20, 40 + c.row, 15);
    EXPECT_EQ(ColumnOf(Band(screen, 5), 20), c.column) << "row " << c.row;
  }
  Framebuffer full(640, 480);
  for (int y = 40; y < 48; ++y) full.PutPixel(20, y, 15);
  EXPECT_EQ(ColumnOf(Band(full, 5), 20), (Bytes{255, 255, 0}));
}

// Row 479 is row 7 of band 59, since 59 * 8 is 472, so its pins are the lowest two of the second
// byte. The full width makes 8 + 1920 + 1 bytes.
TEST(BandEncoding, InkAtTheLastColumnSendsAllColumns) {
  Framebuffer screen(640, 480);
  screen.PutPixel(639, 479, 15);
  const Bytes band = Band(screen, 59);
  EXPECT_EQ(Bytes(band.begin(), band.begin() + 8), (Bytes{27, 51, 16, 27, 42, 38, 128, 2}));
  EXPECT_EQ(band.size(), 8u + 640 * 3 + 1);
  EXPECT_EQ(ColumnOf(band, 639), (Bytes{0, 3, 0}));
}

TEST(BandEncoding, EveryColourButZeroPrintsTheSame) {
  Framebuffer blue(640, 480), white(640, 480), grey(640, 480);
  blue.PutPixel(50, 2, 1);
  white.PutPixel(50, 2, 15);
  grey.PutPixel(50, 2, 8);
  EXPECT_EQ(Band(blue, 0), Band(white, 0));
  EXPECT_EQ(Band(grey, 0), Band(white, 0));
}

// The width comes from the screen, not from a fixed 640. Rows past the bottom read as blank, so a
// caller may ask for all sixty bands of a shorter screen and get a line feed for each one lying
// wholly below it.
TEST(BandEncoding, MonochromeScreenTrimsFrom719AndReadsBlankBelowRow347) {
  Framebuffer screen(720, 348);
  screen.PutPixel(719, 0, 15);
  screen.PutPixel(5, 347, 15);
  const Bytes top = Band(screen, 0);
  EXPECT_EQ(Bytes(top.begin(), top.begin() + 8), BandHead(720));
  EXPECT_EQ(ColumnOf(top, 719), (Bytes{192, 0, 0}));
  const Bytes last = Band(screen, 43);  // rows 344..351, of which 348.. are off the screen
  EXPECT_EQ(Bytes(last.begin(), last.begin() + 8), BandHead(6));
  EXPECT_EQ(ColumnOf(last, 5), (Bytes{3, 0, 0}));  // row 347 is row 3 of the band
  for (int k = 44; k < 60; ++k) EXPECT_EQ(Band(screen, k), Bytes{10}) << k;
}

// The printer is attached and the host installed before the channel is opened. TearDown takes the
// host out again while it and the printer still exist.
class ScreenImage : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.SetPrinter(&printer_);
    InstallHost(&host_);
    OpenPrinterChannel();
  }
  void TearDown() override { InstallHost(nullptr); }
  HeadlessHost host_;
  ScriptedPrinter printer_;
};

// The 62 pieces are one margin command, sixty bands and one closing group. None of them goes
// through the channel, and the clock shows that printing adds no wait.
TEST_F(ScreenImage, BlankScreenIsMarginSixtyLineFeedsAndReset) {
  PrintScreenImage(479);
  Bytes expected{27, 108, 2};
  expected.insert(expected.end(), 60, 10);
  expected.insert(expected.end(), {27, 50, 27, 108, 0, 27, 60});
  EXPECT_EQ(printer_.Received(), expected);
  // Handed over per step: the margin, each band, the closing commands.
  EXPECT_EQ(printer_.Pieces().size(), 62u);
  for (const auto& piece : printer_.Pieces()) EXPECT_FALSE(piece.channel);
  EXPECT_EQ(host_.NowMs(), 0);
}

// The row is inclusive, so the bands sent are lastRow / 8 + 1: row 7 needs one, row 8 already
// needs two. A fresh printer per case keeps the received bytes apart.
TEST_F(ScreenImage, LastRowChoosesTheBands) {
  struct Case {
    int lastRow;
    std::size_t lineFeeds;
  } cases[] = {{7, 1}, {8, 2}, {15, 2}, {16, 3}, {479, 60}};
  for (const Case& c : cases) {
    ScriptedPrinter printer;
    host_.SetPrinter(&printer);
    PrintScreenImage(c.lastRow);
    Bytes expected{27, 108, 2};
    expected.insert(expected.end(), c.lineFeeds, 10);
    expected.insert(expected.end(), {27, 50, 27, 108, 0, 27, 60});
    EXPECT_EQ(printer.Received(), expected) << "lastRow " << c.lastRow;
  }
}

// The single 10 after the margin is band 0. Band 1 brings its own closing line feed, which leaves
// 58 for bands 2 to 59.
TEST_F(ScreenImage, PrintedBandSitsBetweenBareLineFeeds) {
  host_.Screen().PutPixel(100, 9, 4);
  PrintScreenImage(479);
  const Bytes& got = printer_.Received();
  Bytes band1 = Band(host_.Screen(), 1);
  Bytes expected{27, 108, 2, 10};
  expected.insert(expected.end(), band1.begin(), band1.end());
  expected.insert(expected.end(), 58, 10);
  expected.insert(expected.end(), {27, 50, 27, 108, 0, 27, 60});
  EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace paycalc
