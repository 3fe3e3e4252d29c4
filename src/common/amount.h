// Amount: the money, count and rate value of the pay and tax figures.
//
// An Amount is an exact decimal: a signed 128-bit count of 10^-18 units. Every value
// the form admits is held without error: a typed text has at most 10 characters, so
// at most 10 integer digits or 9 decimals, and the sheet's arithmetic only adds,
// subtracts, multiplies by whole numbers, halves, and multiplies by the rates 0.03,
// 0.4, 0.05, 0.1, 0.2, 0.3 and 0.37 (each adds at most two decimals). The deepest
// chain (a 9-decimal deduction halved, then taxed at 0.37) needs 12 decimals, far
// inside 18, and the largest magnitude (about 10^10 times 17000) is far inside the
// range of +-1.7 * 10^20; ParseAmount takes at most 15 integer digits, so even its
// largest value times 17000 or 37 stays in range. Half-cent ties therefore come out as exact ties and round
// away from zero, as decimal arithmetic says they should.
#pragma once

#include <array>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace paycalc {

__extension__ typedef __int128 AmountRaw;

// A decimal rate: numerator / 10^decimals (0.37 is {37, 2}).
struct Rate {
  std::int64_t numerator = 0;
  int decimals = 0;
};

class Amount {
 public:
  static constexpr int Decimals = 18;
  static constexpr AmountRaw Scale = static_cast<AmountRaw>(1000000000000000000LL);

  constexpr Amount() = default;
  // A whole amount (7260, 60000). Floating-point values are refused on purpose:
  // they would bring the binary error this type exists to avoid.
  template <std::integral T>
  constexpr Amount(T whole) : raw_(static_cast<AmountRaw>(whole) * Scale) {}
  template <std::floating_point T>
  Amount(T) = delete;

  // units / 10^decimals, for decimals 0..18 (Amount::Decimal(10005, 1) is 1000.5).
  static constexpr Amount Decimal(std::int64_t units, int decimals) {
    AmountRaw raw = units;
    for (int i = decimals; i < Decimals; ++i) raw *= 10;
    return FromRaw(raw);
  }
  static constexpr Amount FromRaw(AmountRaw raw) {
    Amount a;
    a.raw_ = raw;
    return a;
  }
  constexpr AmountRaw Raw() const { return raw_; }

  friend constexpr bool operator==(Amount, Amount) = default;
  friend constexpr std::strong_ordering operator<=>(Amount a, Amount b) {
    return a.raw_ < b.raw_   ? std::strong_ordering::less
           : a.raw_ > b.raw_ ? std::strong_ordering::greater
                             : std::strong_ordering::equal;
  }

  friend constexpr Amount operator+(Amount a, Amount b) { return FromRaw(a.raw_ + b.raw_); }
  friend constexpr Amount operator-(Amount a, Amount b) { return FromRaw(a.raw_ - b.raw_); }
  friend constexpr Amount operator-(Amount a) { return FromRaw(-a.raw_); }
  constexpr Amount& operator+=(Amount b) {
    raw_ += b.raw_;
    return *this;
  }
  constexpr Amount& operator-=(Amount b) {
    raw_ -= b.raw_;
    return *this;
  }

  // Times a whole number: exact.
  friend constexpr Amount operator*(Amount a, std::int64_t n) { return FromRaw(a.raw_ * n); }
  // Divided by a whole number: exact whenever the quotient has at most 18 decimals
  // (halving any value of the form is); otherwise cut towards zero at the 18th.
  friend constexpr Amount operator/(Amount a, std::int64_t n) { return FromRaw(a.raw_ / n); }

  // Quotient of two raw values rounded half away from zero (divisor > 0).
  static constexpr AmountRaw DivideRounded(AmountRaw value, AmountRaw divisor) {
    const AmountRaw q = value / divisor;
    const AmountRaw r = value % divisor;
    const AmountRaw twice = (r < 0 ? -r : r) * 2;
    if (twice >= divisor) return value < 0 ? q - 1 : q + 1;
    return q;
  }

 private:
  AmountRaw raw_ = 0;
};

// The rates of the tax sheet, as the decimals they are.
inline constexpr Rate FundRate{3, 2};             // 0.03
inline constexpr Rate ExpenseRate{4, 1};          // 0.4
inline constexpr Rate FivePercent{5, 2};          // 0.05
inline constexpr Rate TenPercent{1, 1};           // 0.1
inline constexpr Rate TwentyPercent{2, 1};        // 0.2
inline constexpr Rate ThirtyPercent{3, 1};        // 0.3
inline constexpr Rate ThirtySevenPercent{37, 2};  // 0.37

namespace detail {

__extension__ typedef unsigned __int128 AmountMagnitude;

constexpr std::array<std::uint64_t, Amount::Decimals + 1> PowersOf(std::uint64_t base) {
  std::array<std::uint64_t, Amount::Decimals + 1> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * base;
  return powers;
}
inline constexpr auto PowersOfTen = PowersOf(10);
inline constexpr auto PowersOfFive = PowersOf(5);

// The inverse of each 5^n modulo 2^128 (Newton's iteration doubles the correct low
// bits each step, from the 3 that an odd number is of its own inverse mod 8).
constexpr std::array<AmountMagnitude, Amount::Decimals + 1> InversesOfPowersOfFive() {
  std::array<AmountMagnitude, Amount::Decimals + 1> inverses{};
  for (std::size_t i = 0; i < inverses.size(); ++i) {
    const AmountMagnitude d = PowersOfFive[i];
    AmountMagnitude x = d;
    for (int step = 0; step < 6; ++step) x *= 2 - d * x;
    inverses[i] = x;
  }
  return inverses;
}
inline constexpr auto InversesOfFive = InversesOfPowersOfFive();
static_assert(InversesOfFive[Amount::Decimals] * PowersOfFive[Amount::Decimals] == 1);

// The largest quotient a division by each 5^n can give.
constexpr std::array<AmountMagnitude, Amount::Decimals + 1> LargestQuotientsOfFive() {
  std::array<AmountMagnitude, Amount::Decimals + 1> largest{};
  for (std::size_t i = 0; i < largest.size(); ++i) largest[i] = ~AmountMagnitude{0} / PowersOfFive[i];
  return largest;
}
inline constexpr auto LargestQuotientOfFive = LargestQuotientsOfFive();

// m / 10^places (cut) for places 0..18. A 128-bit division is a slow library call,
// and the sheet's values rarely need one. 10^n is 2^n x 5^n, so the quotient is
// (m >> n) / 5^n: usually small enough for one 64-bit division (amounts below about
// 1.2 million at 16 places, 4.8 million at 18). Above that, when 5^n divides m >> n
// (always when 10^n divides m, as it does for a rate's product with 18 decimals or
// fewer), multiplying by the inverse of 5^n gives the quotient, and it is at most
// max / 5^n exactly when 5^n divides.
constexpr AmountMagnitude MagnitudeByPowerOfTen(AmountMagnitude m, int places) {
  const auto n = static_cast<std::size_t>(places);
  const AmountMagnitude shifted = m >> n;
  if (shifted <= UINT64_MAX) return static_cast<std::uint64_t>(shifted) / PowersOfFive[n];
  const AmountMagnitude exact = shifted * InversesOfFive[n];
  if (exact <= LargestQuotientOfFive[n]) return exact;
  return m / PowersOfTen[n];
}

}  // namespace detail

// value / 10^places (0..18) cut towards zero, and what is left over (with the sign
// of value), as value / d and value % d give them, only faster.
struct PowerOfTenDivision {
  AmountRaw quotient;
  AmountRaw remainder;
};
constexpr PowerOfTenDivision DivideByPowerOfTen(AmountRaw value, int places) {
  using detail::AmountMagnitude;
  const bool negative = value < 0;
  const AmountMagnitude m =
      negative ? AmountMagnitude{0} - static_cast<AmountMagnitude>(value) : static_cast<AmountMagnitude>(value);
  const AmountMagnitude q = detail::MagnitudeByPowerOfTen(m, places);
  const AmountMagnitude r = m - q * detail::PowersOfTen[static_cast<std::size_t>(places)];
  if (negative) return {static_cast<AmountRaw>(AmountMagnitude{0} - q), static_cast<AmountRaw>(AmountMagnitude{0} - r)};
  return {static_cast<AmountRaw>(q), static_cast<AmountRaw>(r)};
}

// value / 10^places (0..18) rounded half away from zero: DivideRounded(value, 10^places).
constexpr AmountRaw RoundedByPowerOfTen(AmountRaw value, int places) {
  const PowerOfTenDivision d = DivideByPowerOfTen(value, places);
  const AmountRaw twice = (d.remainder < 0 ? -d.remainder : d.remainder) * 2;
  if (twice >= static_cast<AmountRaw>(detail::PowersOfTen[static_cast<std::size_t>(places)]))
    return value < 0 ? d.quotient - 1 : d.quotient + 1;
  return d.quotient;
}

// Times a rate: exact whenever the product has at most 18 decimals; otherwise
// rounded half away from zero at the 18th.
constexpr Amount operator*(Amount a, Rate r) {
  return Amount::FromRaw(RoundedByPowerOfTen(a.Raw() * r.numerator, r.decimals));
}

// The whole part, cut towards zero.
constexpr Amount Int(Amount v) {
  return Amount::FromRaw(DivideByPowerOfTen(v.Raw(), Amount::Decimals).quotient * Amount::Scale);
}

// v rounded to `decimals` places (0..18), halves away from zero.
constexpr Amount RoundToDecimals(Amount v, int decimals) {
  const int places = Amount::Decimals - decimals;
  return Amount::FromRaw(RoundedByPowerOfTen(v.Raw(), places) *
                         static_cast<AmountRaw>(detail::PowersOfTen[static_cast<std::size_t>(places)]));
}

constexpr bool IsWhole(Amount v) { return DivideByPowerOfTen(v.Raw(), Amount::Decimals).remainder == 0; }

// Converts a typed number: leading blanks, an optional minus sign, digits with at
// most one point, and at least one digit ("12", "-5", "1000.5", ".5", "7."). Nothing
// else may follow. Digits past the 18th decimal are rounded half away from zero. No
// value when the text does not convert or has more than 15 integer digits. Plain
// figures (see ReadPlainFigure) take the short way.
std::optional<Amount> ParseAmount(std::span<const std::uint8_t> codes);
std::optional<Amount> ParseAmount(std::string_view ascii);

// A plain figure: digits with at most one point and at least one digit, nothing
// else (no blank, no sign), at most MaxPlainFigureLength characters. Every digit
// goes into one 64-bit count; the point only says how many of them are decimals.
inline constexpr std::size_t MaxPlainFigureLength = 15;
static_assert(MaxPlainFigureLength < Amount::Decimals);
struct PlainFigure {
  std::uint64_t count = 0;  // the digits read as one whole number, the point left out
  unsigned decimals = 0;    // how many of them follow the point
  bool point = false;       // a point was typed (7. has one, and no decimals)
};

// Reads `size` codes from `codes` as a plain figure into `figure`; false when they
// are not one (they may still be a number: ParseAmount decides). With `copy` given,
// each code looked at is also written there, so that a caller storing the text as
// typed needs no second pass; after a false, some of them may have been written.
constexpr bool ReadPlainFigure(const std::uint8_t* codes, std::size_t size, PlainFigure& figure,
                               std::uint8_t* copy = nullptr) {
  if (size == 0 || size > MaxPlainFigureLength) return false;
  std::uint64_t count = 0;
  std::size_t point = size;
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t c = codes[i];
    if (copy != nullptr) copy[i] = c;
    const unsigned digit = c - unsigned{'0'};
    if (digit < 10) {
      count = count * 10 + digit;
    } else if (c == '.' && point == size) {
      point = i;
    } else {
      return false;
    }
  }
  if (point != size && size == 1) return false;  // a point alone has no digit
  figure.count = count;
  figure.point = point != size;
  figure.decimals = figure.point ? static_cast<unsigned>(size - point - 1) : 0;
  return true;
}

// The figure's value: its count times one power of ten (at most 15 digits, so the
// product stays far inside the range).
constexpr Amount ValueOf(const PlainFigure& figure) {
  __extension__ typedef unsigned __int128 Product;
  return Amount::FromRaw(static_cast<AmountRaw>(static_cast<Product>(figure.count) *
                                                detail::PowersOfTen[Amount::Decimals - figure.decimals]));
}

namespace detail {
// The conversion of every text ParseAmount takes, digit by digit. ParseAmount reads
// plain numbers (digits and a point, a few characters long) in one count first and
// gives the same value; the tests hold the two together.
std::optional<Amount> ParseAnyAmount(std::span<const std::uint8_t> codes);
}  // namespace detail

}  // namespace paycalc
