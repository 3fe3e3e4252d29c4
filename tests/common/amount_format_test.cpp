/*
 * Runs FormatAmount over a table of amounts, widths and decimal counts and compares the resulting
 * text. The rows pin down that halves round away from zero, so 1000.5 with no decimals gives 1001
 * and -2.5 gives -3, and that the width is a minimum.
 */
#include "common/amount_format.h"

#include <gtest/gtest.h>

#include <string>

namespace paycalc {
namespace {

std::string AsString(const ShortText& text) { return std::string(text.view().begin(), text.view().end()); }

TEST(FormatAmount, WritesAmountsAsTheSheetShowsThem) {
  struct Case {
    Amount value;
    int width;
    int decimals;
    const char* expected;
  } cases[] = {
      {0, 1, 0, "0"},
      {85440, 1, 0, "85440"},
      {Amount::Decimal(10005, 1), 1, 0, "1001"},
      {Amount::Decimal(331536, 1), 4, 2, "33153.60"},
      {0, 3, 2, "0.00"},
      {Amount::Decimal(5, 3), 3, 2, "0.01"},
      {Amount::Decimal(354985, 3), 3, 2, "354.99"},
      {Amount::Decimal(12345, 4), 1, 3, "1.235"},
      {Amount::Decimal(363132, 1), 3, 2, "36313.20"},
      {1042500, 3, 2, "1042500.00"},
      {-3, 1, 0, "-3"},
      {-Amount::Decimal(25, 1), 1, 0, "-3"},
      {-Amount::Decimal(125, 2), 1, 1, "-1.3"},
      // A negative value that rounds to nothing shows no minus sign.
      {-Amount::Decimal(4, 3), 1, 2, "0.00"},
      // Padding on the left to the width, never cutting.
      {5, 4, 0, "   5"},
      {Amount::Decimal(5, 1), 6, 2, "  0.50"},
      {-7, 4, 0, "  -7"},
      {123456, 3, 0, "123456"},
  };
  for (const Case& c : cases) {
    // The rows carry no names, so a failure prints the expected text, width and decimals to show
    // which one broke.
    EXPECT_EQ(AsString(FormatAmount(c.value, c.width, c.decimals)), c.expected)
        << c.expected << " width " << c.width << " decimals " << c.decimals;
  }
}

}  // namespace
}  // namespace paycalc
