// Amount must give the decimal answer: parsing, whole parts, rounding and the rate
// products are exact where a binary double is not.
#include "common/amount.h"

#include <gtest/gtest.h>

#include <string>

#include "common/amount_format.h"
#include "pay/ladder.h"

namespace paycalc {
namespace {

TEST(AmountArithmetic, DecimalSumsAndRatesAreExact) {
  // The sums a double gets wrong.
  EXPECT_EQ(Amount::Decimal(1, 1) + Amount::Decimal(2, 1), Amount::Decimal(3, 1));
  // 3 times 0.10 is exactly 0.3, which a double can only approximate.
  EXPECT_EQ(Amount(3) * TenPercent, Amount::Decimal(3, 1));
  // 3% of 43050 is 1291.5; the half has to survive here because cutting it is left to Int.
  EXPECT_EQ(Amount(43050) * FundRate, Amount::Decimal(12915, 1));
  EXPECT_EQ(Amount::Decimal(5, 1) * FivePercent, Amount::Decimal(25, 3));
  EXPECT_EQ(Amount(100001) * ThirtySevenPercent, Amount::Decimal(3700037, 2));
  // Halving a deduction with eight decimals loses nothing.
  EXPECT_EQ(Amount::Decimal(1, 8) / 2, Amount::Decimal(5, 9));
  // 49999 / 2 must keep its half as 24999.5; whole-number division would give 24999 and come back
  // as 49998.
  EXPECT_EQ(Amount(49999) / 2 * 2, Amount(49999));
}

// Int drops the fraction and does not round: 1291.5 gives 1291, and -1.5 gives -1 where rounding
// down would give -2.
TEST(AmountArithmetic, IntCutsTowardsZero) {
  EXPECT_EQ(Int(Amount::Decimal(12915, 1)), Amount(1291));
  EXPECT_EQ(Int(Amount::Decimal(-15, 1)), Amount(-1));
  EXPECT_EQ(Int(Amount::Decimal(9999999, 7)), Amount(0));
  EXPECT_EQ(Int(Amount(7)), Amount(7));
}

// The sign does not change the size of the result: 0.025 becomes 0.03 and -0.025 becomes -0.03.
// 0.0249999 stays at 0.02, so the digits must not be rounded in two steps.
TEST(AmountArithmetic, RoundingTakesHalvesAwayFromZero) {
  struct Case {
    Amount value;
    int decimals;
    Amount expected;
  } cases[] = {
      {Amount::Decimal(25, 3), 2, Amount::Decimal(3, 2)},
      {-Amount::Decimal(25, 3), 2, -Amount::Decimal(3, 2)},
      {Amount::Decimal(249999, 7), 2, Amount::Decimal(2, 2)},
      {Amount::Decimal(354985, 3), 2, Amount::Decimal(35499, 2)},
      {Amount::Decimal(10005, 1), 0, Amount(1001)},
      {Amount::Decimal(5, 1), 0, Amount(1)},
      {-Amount::Decimal(5, 1), 0, Amount(-1)},
      {Amount::Decimal(4, 1), 0, Amount(0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundToDecimals(c.value, c.decimals), c.expected) << c.decimals;
  }
}

TEST(AmountArithmetic, FundShareOfEveryRungIsThreePercentRoundedDown) {
  for (int grade = LowestGrade; grade <= HighestGrade; ++grade) {
    for (const Amount& rung : LadderRungs(grade)) {
      // The division below drops any fraction, so a rung that is not whole would give a wrong
      // expected value.
      ASSERT_TRUE(IsWhole(rung));
      const std::int64_t pay = static_cast<std::int64_t>(rung.Raw() / Amount::Scale);
      // The expected share comes from integer arithmetic, independent of Amount's product: for
      // 43050, 3 * 43050 / 100 = 129150 / 100 = 1291.
      EXPECT_EQ(Int(rung * FundRate), Amount(3 * pay / 100)) << "grade " << grade << " rung " << pay;
    }
  }
  EXPECT_EQ(Int(Amount(4100) * FundRate), Amount(123));
  EXPECT_EQ(Int(Amount(43050) * FundRate), Amount(1291));
}

// Digits may be missing on one side of the point, and leading spaces are skipped. Leading zeros do
// not count towards the size limit: fifteen nines pass, and so does a 1 behind a long run of
// zeros.
TEST(ParseAmount, AcceptsTypedNumbers) {
  struct Case {
    const char* text;
    Amount expected;
  } cases[] = {
      {"0", 0},
      {"00", 0},
      {"0.0", 0},
      {"7260", 7260},
      {"07260", 7260},
      {"1000.5", Amount::Decimal(10005, 1)},
      {"  12", 12},
      {".5", Amount::Decimal(5, 1)},
      {"7.", 7},
      {"-5", -5},
      {".00000001", Amount::Decimal(1, 8)},
      {"999999999", 999999999},
      {"9999999999", 9999999999LL},
      {"0.123456789", Amount::Decimal(123456789, 9)},
      {"999999999999999", 999999999999999LL},
      {"0000000000000000001", 1},
  };
  for (const Case& c : cases) {
    const std::optional<Amount> parsed = ParseAmount(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(*parsed, c.expected) << c.text;
  }
}

// Spaces are refused after the number, inside it or alone. At least one digit is needed, and
// 1000000000000000 is the first whole number past the largest one accepted above.
TEST(ParseAmount, RefusesWhatDoesNotConvert) {
  for (const char* text :
       {"", " ", ".", "-", "-.", "1.2.3", "1-", "12a", "1 2", "- 5", "5 ", "1e3", "+5", "1000000000000000"}) {
    EXPECT_FALSE(ParseAmount(text).has_value()) << '"' << text << '"';
  }
}

TEST(ParseAmount, ReadsBackWhatFormatAmountWrites) {
  // Values with up to nine decimals, as the form's fields can hold them.
  std::uint64_t state = 12345;
  for (int i = 0; i < 2000; ++i) {
    // Unsigned arithmetic wraps, and the seed is fixed, so each run tests the same 2000 values.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // The shift leaves 40 bits; taking off 2^39 centres them on zero, so both signs occur.
    const auto units = static_cast<std::int64_t>(state >> 24) - (1LL << 39);
    const int decimals = static_cast<int>(state % 10);
    const Amount value = Amount::Decimal(units, decimals);
    // Nine decimals cover the largest count drawn above, 0 to 9, so formatting rounds nothing away
    // and the comparison can be exact.
    const ShortText text = FormatAmount(value, 1, 9);
    const std::optional<Amount> back = ParseAmount(text.view());
    ASSERT_TRUE(back.has_value()) << units << "e-" << decimals;
    EXPECT_EQ(*back, value) << units << "e-" << decimals;
  }
}

// Counted in raw units, the three texts are 0.5, 0.4 and -1.5, which become 1, 0 and -2.
TEST(ParseAmount, RoundsDigitsPastTheLastPlace) {
  EXPECT_EQ(*ParseAmount("0.0000000000000000005"), Amount::FromRaw(1));
  EXPECT_EQ(*ParseAmount("0.0000000000000000004"), Amount::FromRaw(0));
  EXPECT_EQ(*ParseAmount("-0.0000000000000000015"), Amount::FromRaw(-2));
}

}  // namespace
}  // namespace paycalc
