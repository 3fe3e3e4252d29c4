/*
 * Checks that the dots of a page become vertical strokes and that the strokes become a complete
 * one-page PDF. The first test gives PageStrokes unsorted dots and compares the strokes in order.
 * The second searches the rendered bytes as text, then follows the length and offsets they state.
 */
#include "print/stroke_pdf.h"

#include <gtest/gtest.h>

#include <string>

#include "print/escp_strokes.h"

namespace paycalc {
namespace {

TEST(PageStrokes, JoinsTouchingDotsOfAColumnOnly) {
  EscpPage page;
  // Column 100: 0, 4, 8 touch (4 units apart), 13 stands alone; 8 is printed
  // twice. Column 50 has one dot. Columns come out left to right.
  page.dots = {{100, 8}, {100, 0}, {100, 4}, {100, 8}, {100, 13}, {50, 7}};
  const std::vector<DotStroke> strokes = PageStrokes(page);
  ASSERT_EQ(strokes.size(), 3u);
  EXPECT_EQ(strokes[0].from, (EscpDot{50, 7}));
  EXPECT_EQ(strokes[0].to, (EscpDot{50, 7}));
  EXPECT_EQ(strokes[1].from, (EscpDot{100, 0}));
  EXPECT_EQ(strokes[1].to, (EscpDot{100, 8}));
  // The gap from 8 to 13 is 5 units, where 4 still joined, so a new stroke starts.
  EXPECT_EQ(strokes[2].from, (EscpDot{100, 13}));
  EXPECT_EQ(strokes[2].to, (EscpDot{100, 13}));
}

TEST(StrokePdf, IsAWellFormedA4PageWithOneLinePerStroke) {
  EscpPage page;
  page.dots = {{720, 720}, {720, 724}, {1440, 2000}};
  const std::vector<std::uint8_t> bytes = RenderStrokePdf(page);
  const std::string pdf(bytes.begin(), bytes.end());
  EXPECT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
  EXPECT_NE(pdf.find("/MediaBox [0 0 595.3 841.9]"), std::string::npos);
  // A lone dot becomes a line from its position to itself.
  EXPECT_NE(pdf.find("720 720 m 720 724 l\n1440 2000 m 1440 2000 l\nS\n"), std::string::npos);

  // The stream is as long as it says, and every cross-reference points at its object.
  const std::size_t lengthAt = pdf.find("/Length ");
  ASSERT_NE(lengthAt, std::string::npos);
  std::size_t digits = 0;
  // digits receives the number's character count, which locates what follows it.
  const std::size_t streamLength = std::stoul(pdf.substr(lengthAt + 8), &digits);
  const std::string streamLead = " >>\nstream\n";
  ASSERT_EQ(pdf.compare(lengthAt + 8 + digits, streamLead.size(), streamLead), 0);
  const std::size_t streamStart = lengthAt + 8 + digits + streamLead.size();
  EXPECT_EQ(pdf.compare(streamStart + streamLength, 9, "endstream"), 0);
  const std::size_t xref = pdf.find("xref\n0 5\n");
  ASSERT_NE(xref, std::string::npos);
  for (int object = 1; object <= 4; ++object) {
    // 9 skips the table's heading and each entry takes 20 bytes, entry 0 being the free one:
    // object 1's entry starts at xref + 29.
    const std::size_t offset = std::stoul(pdf.substr(xref + 9 + 20 * object, 10));
    const std::string header = std::to_string(object) + " 0 obj\n";
    EXPECT_EQ(pdf.compare(offset, header.size(), header), 0) << object;
  }
  EXPECT_NE(pdf.find("startxref\n" + std::to_string(xref) + "\n%%EOF\n"), std::string::npos);
}

}  // namespace
}  // namespace paycalc
