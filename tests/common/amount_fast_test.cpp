// The quick divisions by powers of ten and the formatting built on them must give
// what plain 128-bit division gives, on both sides of each shortcut's limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/amount.h"
#include "common/amount_format.h"

namespace paycalc {
namespace {

using Magnitude = detail::AmountMagnitude;

AmountRaw PowerOfTen(int places) {
  AmountRaw p = 1;
  for (int i = 0; i < places; ++i) p *= 10;
  return p;
}

std::string Digits(Magnitude m) {
  std::string s;
  do {
    s.push_back(static_cast<char>('0' + static_cast<int>(m % 10)));
    m /= 10;
  } while (m > 0);
  std::reverse(s.begin(), s.end());
  return s;
}

Magnitude MagnitudeOf(AmountRaw v) {
  return v < 0 ? Magnitude{0} - static_cast<Magnitude>(v) : static_cast<Magnitude>(v);
}

std::string Show(AmountRaw v) {
  std::string s(v < 0 ? 1 : 0, '-');
  s.append(Digits(MagnitudeOf(v)));
  return s;
}

// Values on both sides of every limit: zero, one, halves and near-halves of the
// divisor, the 64-bit limit after the shift, exact multiples above it (the
// inverse's path), values just off them (plain division), sheet amounts and the
// ends of the range; each with both signs.
std::vector<AmountRaw> EdgeValues(int places) {
  const AmountRaw unit = PowerOfTen(places);
  const AmountRaw limit = static_cast<AmountRaw>(static_cast<Magnitude>(UINT64_MAX) << places);
  const AmountRaw top = static_cast<AmountRaw>(~Magnitude{0} >> 1);
  std::vector<AmountRaw> base = {
      0,
      1,
      2,
      unit - 1,
      unit,
      unit + 1,
      unit / 2,
      unit / 2 - 1,
      unit / 2 + 1,
      3 * unit / 2,
      limit - 1,
      limit,
      limit + 1,
      limit - unit / 2 - 1,  // the formatting adds half before it shifts
      limit - unit / 2,
      limit - unit / 2 + 1,
      limit + unit,
      (limit / unit) * unit,
      (limit / unit + 1) * unit,
      (limit / unit + 1) * unit + unit / 2,
      (limit / unit + 7) * unit - 1,
      Amount(527760).Raw(),
      Amount::Decimal(3315360, 2).Raw(),
      Amount::Decimal(363132, 1).Raw() * 37,
      Amount(999999999999999LL).Raw() * 17000,
      (top / unit) * unit,
      top - unit / 2,
      top,
  };
  std::vector<AmountRaw> values;
  for (AmountRaw v : base) {
    values.push_back(v);
    values.push_back(-v);
  }
  values.push_back(-top - 1);  // the most negative value
  return values;
}

TEST(AmountFastDivision, MatchesPlainDivisionAtEveryPlace) {
  for (int places = 0; places <= Amount::Decimals; ++places) {
    const AmountRaw unit = PowerOfTen(places);
    for (AmountRaw v : EdgeValues(places)) {
      const PowerOfTenDivision d = DivideByPowerOfTen(v, places);
      ASSERT_EQ(Show(d.quotient), Show(v / unit)) << Show(v) << " / 10^" << places;
      ASSERT_EQ(Show(d.remainder), Show(v % unit)) << Show(v) << " % 10^" << places;
      ASSERT_EQ(Show(RoundedByPowerOfTen(v, places)), Show(Amount::DivideRounded(v, unit)))
          << Show(v) << " rounded at 10^" << places;
    }
  }
}

// The text FormatAmount must give, from plain division.
std::string ExpectedText(Amount v, int width, int decimals) {
  const AmountRaw unit = PowerOfTen(decimals);
  const AmountRaw units = Amount::DivideRounded(v.Raw(), PowerOfTen(Amount::Decimals - decimals));
  std::string number(units < 0 ? 1 : 0, '-');
  number.append(Digits(MagnitudeOf(units / unit)));
  if (decimals > 0) {
    const std::string fraction = Digits(MagnitudeOf(units % unit));
    number.append(1, '.').append(decimals - fraction.size(), '0').append(fraction);
  }
  std::string text(width > static_cast<int>(number.size()) ? width - number.size() : 0, ' ');
  text.append(number);
  text.resize(std::min(text.size(), FormattedAmountCapacity));
  return text;
}

TEST(AmountFastFormat, MatchesPlainDivisionForEveryDecimalsCount) {
  for (int decimals = 0; decimals <= Amount::Decimals; ++decimals) {
    for (AmountRaw v : EdgeValues(Amount::Decimals - decimals)) {
      for (int width : {0, 1, 3, 4, 12, 60}) {
        const Amount amount = Amount::FromRaw(v);
        char out[FormattedAmountCapacity];
        const std::string fast(out, FormatAmountTo(out, amount, width, decimals));
        ASSERT_EQ(fast, ExpectedText(amount, width, decimals)) << Show(v) << " decimals " << decimals;
        const ShortText text = FormatAmount(amount, width, decimals);
        ASSERT_EQ(std::string(text.codes.begin(), text.codes.begin() + text.size()), fast);
      }
    }
  }
}

TEST(AmountFastFormat, SheetAmountsAndTheShortTextLimit) {
  EXPECT_EQ(ExpectedText(Amount::Decimal(3315360, 2), 4, 2), "33153.60");
  const struct {
    Amount value;
    int width;
    int decimals;
    const char* text;
  } cases[] = {
      {Amount::Decimal(10005, 1), 1, 0, "1001"}, {-Amount::Decimal(5, 3), 1, 2, "-0.01"},
      {-Amount::Decimal(4, 3), 1, 2, "0.00"},  // rounds to zero: no sign
      {Amount::Decimal(25, 3), 3, 2, "0.03"},    {Amount(7), 4, 0, "   7"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatAmount(c.value, c.width, c.decimals), AsciiText(c.text)) << c.text;
  // Padding never runs past the 160 codes a text holds.
  const ShortText wide = FormatAmount(Amount(12), 200, 0);
  EXPECT_EQ(wide.size(), FormattedAmountCapacity);
  EXPECT_EQ(wide[FormattedAmountCapacity - 1], ' ');
}

}  // namespace
}  // namespace paycalc

namespace paycalc {
namespace {

// ParseAmount reads plain numbers of up to 15 characters in one 64-bit count: it
// must give what the digit-by-digit conversion gives on both sides of that limit,
// at every count of decimals, and for every text that is not plain.
TEST(ParseAmountFast, MatchesTheGeneralConversion) {
  std::vector<std::string> texts = {
      "",
      ".",
      "..",
      "0",
      "00",
      "0.",
      ".0",
      "7.",
      ".5",
      "1.2.3",
      "-5",
      " 5",
      "5 ",
      "-",
      "1e3",
      "+1",
      "999999999999999",
      "9999999999999999",
      "999999999999999.",
      ".99999999999999",
      ".999999999999999",
      "0000000000000001",
      "000000000000000",
      "12345678901234.5",
      "1234567890123.45",
      "0.00000000000001",
      "10000.00000000",
      "100000",
      "99999",
      "0.123456789",
  };
  // Generated: digits, points, a sign or a blank, lengths around the limit.
  const std::string alphabet = "0123456789.9";
  std::uint64_t state = 99;
  for (int i = 0; i < 20000; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    std::string text;
    const auto length = static_cast<std::size_t>((state >> 33) % 19);
    for (std::size_t k = 0; k < length; ++k) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      text += alphabet[(state >> 40) % alphabet.size()];
    }
    if (i % 17 == 0) text.insert(0, "-");
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    const std::span<const std::uint8_t> codes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    const std::optional<Amount> fast = ParseAmount(codes);
    const std::optional<Amount> general = detail::ParseAnyAmount(codes);
    ASSERT_EQ(fast.has_value(), general.has_value()) << '"' << text << '"';
    if (fast) {
      ASSERT_EQ(Show(fast->Raw()), Show(general->Raw())) << '"' << text << '"';
    }
  }
}

}  // namespace
}  // namespace paycalc
