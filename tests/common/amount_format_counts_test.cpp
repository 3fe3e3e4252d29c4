// Amounts written straight from counts of 10^-11 against FormatAmountTo of the same
// value: every width and count of decimals the sheet uses, on both sides of each
// rounding tie, of each digit count and of the counts' ends, and on generated counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "common/amount_format.h"

namespace paycalc {
namespace {

constexpr std::int64_t CountsPerWhole = 100000000000;  // 10^11

std::string Expected(std::int64_t count, int width, int decimals) {
  char out[FormattedAmountCapacity];
  const Amount value = Amount::FromRaw(AmountRaw{count} * 10000000);
  return std::string(out, FormatAmountTo(out, value, width, decimals));
}

// Where the texts are written from in a buffer of '#', and what they may touch.
constexpr std::size_t TextEnd = 40, Longest = 13;

bool UntouchedOutside(const char* buffer, const char* begin) {
  const std::string_view whole(buffer, 64);
  const auto touchedBefore = static_cast<std::size_t>(begin - buffer) - CountAmountRoom;
  return whole.substr(TextEnd).find_first_not_of('#') == std::string_view::npos &&
         whole.substr(0, touchedBefore).find_first_not_of('#') == std::string_view::npos;
}

template <int Decimals, int Width>
std::string Written(std::int64_t count) {
  char buffer[64];
  std::fill(std::begin(buffer), std::end(buffer), '#');
  const char* const begin = WriteCountAmountBefore<Decimals, Width>(buffer + TextEnd, count);
  EXPECT_GE(begin, buffer + TextEnd - Longest);
  // Nothing at or after the end is touched, nor more than the room before the text.
  EXPECT_TRUE(UntouchedOutside(buffer, begin)) << count;
  return std::string(begin, static_cast<const char*>(buffer + TextEnd));
}

void ExpectSameText(std::int64_t count) {
  ASSERT_EQ((Written<0, 1>(count)), Expected(count, 1, 0)) << count;
  ASSERT_EQ((Written<0, 4>(count)), Expected(count, 4, 0)) << count;
  ASSERT_EQ((Written<0, 0>(count)), Expected(count, 0, 0)) << count;
  ASSERT_EQ((Written<2, 3>(count)), Expected(count, 3, 2)) << count;
  ASSERT_EQ((Written<2, 4>(count)), Expected(count, 4, 2)) << count;
  ASSERT_EQ((Written<2, 1>(count)), Expected(count, 1, 2)) << count;
}

std::vector<std::int64_t> EdgeCounts() {
  std::vector<std::int64_t> counts = {0,
                                      1,
                                      std::numeric_limits<std::int64_t>::max(),
                                      std::numeric_limits<std::int64_t>::min(),
                                      std::numeric_limits<std::int64_t>::min() + 1,
                                      std::numeric_limits<std::int64_t>::max() - CountsPerWhole / 2};
  // The ties of the last shown place, a whole and a cent, and one count either side.
  for (const std::int64_t half : {CountsPerWhole / 2, CountsPerWhole / 200})
    for (const std::int64_t base : {std::int64_t{0}, CountsPerWhole, 99 * CountsPerWhole, 12345678 * CountsPerWhole})
      for (const std::int64_t off : {-1, 0, 1}) counts.push_back(base + half + off);
  // Every digit count of the whole part (1 to 8), at 10^k and either side of the
  // ties that round up to it, for both places: a million is where cents stop
  // fitting eight digits.
  std::int64_t power = 1;
  for (int k = 0; k <= 7; ++k, power *= 10)
    for (const std::int64_t off :
         {std::int64_t{0}, std::int64_t{-1}, -CountsPerWhole / 100, -CountsPerWhole / 2, -CountsPerWhole / 2 - 1,
          -CountsPerWhole / 200, -CountsPerWhole / 200 - 1, CountsPerWhole / 200})
      counts.push_back(power * CountsPerWhole + off);
  std::vector<std::int64_t> both;
  for (const std::int64_t c : counts) {
    both.push_back(c);
    if (c != std::numeric_limits<std::int64_t>::min()) both.push_back(-c);
  }
  return both;
}

TEST(AmountFormatCounts, EdgesMatchTheGeneralFormatting) {
  for (const std::int64_t count : EdgeCounts()) {
    ExpectSameText(count);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(AmountFormatCounts, SheetTexts) {
  const struct {
    std::int64_t count;
    const char* whole;  // 0 decimals, width 4
    const char* cents;  // 2 decimals, width 3
  } cases[] = {
      {0, "   0", "0.00"},
      {7 * CountsPerWhole, "   7", "7.00"},
      {-7 * CountsPerWhole, "  -7", "-7.00"},
      {-CountsPerWhole / 200, "   0", "-0.01"},
      {-CountsPerWhole / 200 + 1, "   0", "0.00"},  // rounds to zero: no sign
      {3315360 * CountsPerWhole / 100, "33154", "33153.60"},
      {12345678 * CountsPerWhole + CountsPerWhole / 2, "12345679", "12345678.50"},
      {std::numeric_limits<std::int64_t>::max(), "92233720", "92233720.37"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ((Written<0, 4>(c.count)), c.whole) << c.count;
    EXPECT_EQ((Written<2, 3>(c.count)), c.cents) << c.count;
  }
}

TEST(AmountFormatCounts, GeneratedCountsMatchTheGeneralFormatting) {
  std::mt19937_64 random(20270103);
  for (int i = 0; i < 200000; ++i) {
    // Counts of every size: a random number of significant bits, and whole or cent
    // counts now and then, as most of a sheet's figures are.
    std::int64_t count = static_cast<std::int64_t>(random() >> (random() % 64));
    if (i % 3 == 1) count -= count % CountsPerWhole;
    if (i % 3 == 2) count -= count % (CountsPerWhole / 100);
    if (i % 2 == 1) count = -count;
    ExpectSameText(count);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// Two counts at once against each on its own: the digits of both found together.
TEST(AmountFormatCounts, TwoCountsAtOnceMatchEachAlone) {
  std::mt19937_64 random(11);
  std::vector<std::int64_t> counts;
  for (const std::int64_t count : EdgeCounts())
    if (count >= 0) counts.push_back(count);
  for (int i = 0; i < 20000; ++i) counts.push_back(static_cast<std::int64_t>(random() >> (1 + random() % 63)));
  for (std::size_t i = 0; i < counts.size(); ++i) {
    const std::int64_t first = counts[i], second = counts[(i * 7 + 3) % counts.size()];
    char buffer[64];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    const char* begin = WriteTwoNonNegativeCountAmountsBefore<2, 3, 0, 4>(buffer + TextEnd, ',', first, second);
    ASSERT_EQ(std::string(begin, static_cast<const char*>(buffer + TextEnd)),
              "," + Expected(first, 3, 2) + "," + Expected(second, 4, 0));
    ASSERT_TRUE(UntouchedOutside(buffer, begin));
    begin = WriteTwoNonNegativeCountAmountsBefore<0, 1, 2, 4>(buffer + TextEnd, ';', first, second);
    ASSERT_EQ(std::string(begin, static_cast<const char*>(buffer + TextEnd)),
              ";" + Expected(first, 1, 0) + ";" + Expected(second, 4, 2));
  }
}

TEST(AmountFormatCounts, EightDigitsOfEveryPlace) {
  std::mt19937 random(7);
  std::vector<std::uint32_t> values = {0, 1, 9, 10, 99, 100, 9999, 10000, 99999999};
  for (int i = 0; i < 100000; ++i) values.push_back(random() % 100000000);
  for (const std::uint32_t v : values) {
    const std::uint64_t digits = detail::EightDigits(v);
    std::uint32_t rest = v;
    for (int place = 7; place >= 0; --place, rest /= 10)
      ASSERT_EQ((digits >> (8 * place)) & 0xFF, rest % 10) << v << " place " << place;
    // Both of two at once, in either place.
    const std::uint32_t other = values[(v * 13u) % values.size()];
    const detail::DigitsOfTwo two = detail::EightDigitsOfTwo(v, other);
    ASSERT_EQ(two.first, digits) << v;
    ASSERT_EQ(two.second, detail::EightDigits(other)) << other;
  }
}

}  // namespace
}  // namespace paycalc
