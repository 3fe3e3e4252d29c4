// The page interpreter: where each command leaves the head and the dots.
#include "print/escp_page.h"

#include <gtest/gtest.h>

#include <vector>

namespace paycalc {
namespace {

using Bytes = std::vector<std::uint8_t>;
// Positions are in units of 1/720 inch, so the pitches come out whole: 4 units per 1/180 inch, 8
// per column at 90 dpi, 72 per margin column of 1/10 inch.
constexpr int Per180 = EscpUnitsPerInch / 180;   // 4
constexpr int Column90 = EscpUnitsPerInch / 90;  // 8
constexpr int MarginColumn = EscpUnitsPerInch / 10;

EscpInterpreter Printed(const Bytes& bytes) {
  EscpInterpreter paper;
  paper.Feed(bytes);
  return paper;
}

TEST(EscpPage, TwentyFourPinImageAt90DotsPerInch) {
  // Margin 2, spacing 16/180, two columns: pin 0, then pins 14 and 15.
  const Bytes stream{27, 108, 2, 27, 51, 16, 27, 42, 38, 2, 0, 0x80, 0, 0, 0, 3, 0, 10};
  EscpInterpreter paper = Printed(stream);
  const int left = 2 * MarginColumn;
  // The lists are compared unsorted, so the interpreter must give dots column by column, from the
  // top pin down. Bits count from the high end: 0x03 in a column's second byte is pins 8 + 6 and 8
  // + 7.
  EXPECT_EQ(paper.Current().dots,
            (std::vector<EscpDot>{{left, 0}, {left + Column90, 14 * Per180}, {left + Column90, 15 * Per180}}));
  EXPECT_EQ(paper.HeadX(), left);  // the line feed returned to the margin
  EXPECT_EQ(paper.HeadY(), 16 * Per180);
}

// The images in this table hold zero bytes, which move the head but leave no dot. One column at 90
// dpi ends at x = 8. ESC J 10 goes down 40 units and ESC j 30 would go back 120, so y stops at 0.
TEST(EscpPage, HeadMovements) {
  struct Case {
    const char* what;
    Bytes stream;
    int x, y, spacing;
  } cases[] = {
      {"power-on line feed is 1/6 inch", {10}, 0, 120, 120},
      {"ESC J feeds without a carriage return", {27, 42, 38, 1, 0, 0, 0, 0, 27, 74, 180}, Column90, 720, 120},
      {"ESC 3 then LF", {27, 51, 16, 10, 10}, 0, 2 * 16 * Per180, 16 * Per180},
      {"ESC 2 restores 1/6 inch", {27, 51, 16, 27, 50, 10}, 0, 120, 120},
      {"CR returns to the margin", {27, 108, 3, 27, 42, 38, 1, 0, 0, 0, 0, 13}, 3 * MarginColumn, 0, 120},
      {"ESC l at the start of a line moves the head", {27, 108, 5}, 5 * MarginColumn, 0, 120},
      {"ESC l after printing waits for the next line", {27, 42, 38, 1, 0, 0, 0, 0, 27, 108, 5}, Column90, 0, 120},
      {"commands without visible effect", {27, 85, 1, 27, 60, 'H', 'i', 27, 64}, 0, 0, 120},
      {"ESC j feeds back, never above the top", {27, 74, 10, 27, 106, 30}, 0, 0, 120},
  };
  for (const Case& c : cases) {
    EscpInterpreter paper = Printed(c.stream);
    EXPECT_EQ(paper.HeadX(), c.x) << c.what;
    EXPECT_EQ(paper.HeadY(), c.y) << c.what;
    EXPECT_EQ(paper.LineSpacing(), c.spacing) << c.what;
    EXPECT_TRUE(paper.Current().dots.empty()) << c.what;
  }
}

TEST(EscpPage, FormFeedEjectsAndImageDataIsNeverACommand) {
  // A column whose bytes are 12, 10 and 27 draws dots; only the final 12 ejects.
  const Bytes stream{27, 74, 20, 27, 42, 38, 1, 0, 12, 10, 27, 12, 10};
  EscpInterpreter paper = Printed(stream);
  std::vector<EscpPage> pages = paper.TakeEjected();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].dots.size(), 2u + 2 + 4);
  // The feed (3 bytes), the image header (5) and its column (3) put the ejecting 12 at index 11;
  // streamEnd is one past it.
  EXPECT_EQ(pages[0].streamEnd, 12u);
  EXPECT_EQ(paper.HeadY(), 120);  // the new page, one line down
  EXPECT_TRUE(paper.TakeEjected().empty());
}

TEST(EscpPage, SplittingTheStreamAnywhereChangesNothing) {
  Bytes stream{27, 108, 2, 27, 51, 16, 27, 42, 38,  3,  0,  0xFF, 0x81, 0, 0x10, 0, 0, 0,  0,  0x01, 10, 27,
               40, 67,  2, 0,  9,  9,  27, 74, 180, 27, 42, 39,   1,    0, 0x80, 0, 0, 12, 27, 85,   1};
  EscpInterpreter whole = Printed(stream);
  const std::vector<EscpPage> expected = whole.TakeEjected();
  ASSERT_EQ(expected.size(), 1u);
  // Both ends are included, so one of the two calls may get zero bytes. Cuts fall inside commands,
  // image columns and the counted parameters of ESC (, so a half-read state must survive between
  // calls.
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    EscpInterpreter paper;
    paper.Feed(stream.data(), cut);
    paper.Feed(stream.data() + cut, stream.size() - cut);
    const std::vector<EscpPage> pages = paper.TakeEjected();
    ASSERT_EQ(pages.size(), 1u) << cut;
    EXPECT_EQ(pages[0].dots, expected[0].dots) << cut;
    EXPECT_EQ(paper.HeadX(), whole.HeadX()) << cut;
    EXPECT_EQ(paper.HeadY(), whole.HeadY()) << cut;
  }
}

TEST(EscpPage, DotsOffThePaperAreDropped) {
  // 800 columns at 90 dpi from a margin of 0.2 inch run past the A4 edge.
  Bytes stream{27, 108, 2, 27, 42, 38, 0x20, 0x03};
  for (int x = 0; x < 800; ++x) stream.insert(stream.end(), {0x80, 0, 0});
  EscpInterpreter paper = Printed(stream);
  // Columns sit at 144 + 8k and the last x on the paper is A4WidthUnits - 1; the added one is
  // column 0. The 800th would be at 144 + 799 * 8 = 6536, while 210 mm is about 5953.
  const int onPaper = (A4WidthUnits - 1 - 2 * MarginColumn) / Column90 + 1;
  EXPECT_EQ(paper.Current().dots.size(), static_cast<std::size_t>(onPaper));
  for (const EscpDot& dot : paper.Current().dots) EXPECT_LT(dot.x, A4WidthUnits);
}

TEST(EscpPage, EightPinImagesUseTheirOwnPitch) {
  // ESC K: 60 dpi, one byte per column, pins 1/72 inch apart.
  EscpInterpreter paper = Printed({27, 75, 2, 0, 0x81, 0x40});
  // 0x81 is pins 0 and 7, so y = 0 and 7 * 10 = 70. 0x40 in the next column is pin 1, at x = 720 /
  // 60 = 12.
  EXPECT_EQ(paper.Current().dots, (std::vector<EscpDot>{{0, 0}, {0, 70}, {12, 10}}));
}

}  // namespace
}  // namespace paycalc
