#include "common/amount_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace paycalc {
namespace {

using detail::AmountMagnitude;

constexpr std::uint64_t TenToThe19 = 10000000000000000000ULL;

constexpr std::array<char, 200> DigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The text is written backwards from its end: the last decimal first.

// Exactly `count` digits of value, with leading zeros.
char* WriteFixedDigitsBefore(char* end, std::uint64_t value, int count) {
  for (; count >= 2; count -= 2) {
    end -= 2;
    std::copy_n(&DigitPairs[2 * (value % 100)], 2, end);
    value /= 100;
  }
  if (count == 1) *--end = static_cast<char>('0' + value % 10);
  return end;
}

// A whole number, at least one digit: two digits per step, in 64 bits for every
// amount a sheet holds; a larger one is split at the 19th place (a magnitude below
// 2^127 leaves at most 20 digits above it, which fit 64 bits).
char* WriteWholeBefore(char* end, AmountMagnitude whole) {
  if (whole > UINT64_MAX) {
    end = WriteFixedDigitsBefore(end, static_cast<std::uint64_t>(whole % TenToThe19), 19);
    whole /= TenToThe19;
  }
  auto value = static_cast<std::uint64_t>(whole);
  while (value >= 100) {
    end -= 2;
    std::copy_n(&DigitPairs[2 * (value % 100)], 2, end);
    value /= 100;
  }
  if (value >= 10) {
    end -= 2;
    std::copy_n(&DigitPairs[2 * value], 2, end);
  } else {
    *--end = static_cast<char>('0' + value);
  }
  return end;
}

// The sign and digits ending at `end`; returns where they begin. Inlined into the
// sheet's cases so that every division by a power of ten is by a constant.
[[gnu::always_inline]] inline char* WriteRoundedBefore(char* end, Amount v, int decimals) {
  // The count of the last shown place, in one rounding division.
  const AmountRaw units = RoundedByPowerOfTen(v.Raw(), Amount::Decimals - decimals);
  const AmountMagnitude magnitude =
      units < 0 ? AmountMagnitude{0} - static_cast<AmountMagnitude>(units) : static_cast<AmountMagnitude>(units);
  const AmountMagnitude whole = detail::MagnitudeByPowerOfTen(magnitude, decimals);
  if (decimals > 0) {
    const auto fraction =
        static_cast<std::uint64_t>(magnitude - whole * detail::PowersOfTen[static_cast<std::size_t>(decimals)]);
    end = WriteFixedDigitsBefore(end, fraction, decimals);
    *--end = '.';
  }
  end = WriteWholeBefore(end, whole);
  if (units < 0) *--end = '-';
  return end;
}

// How many digits a whole number below 10^18 has: log10 from the bit width, put
// right by one comparison.
int DigitCount(std::uint64_t value) {
  value |= 1;  // 0 has one digit, as 1 has
  const int estimate = (std::bit_width(value) * 1233) >> 12;
  return estimate + (value < detail::PowersOfTen[static_cast<std::size_t>(estimate)] ? 0 : 1);
}

// Exactly four digits of a value below 10000: its two pairs split by a 32-bit
// multiplication (v * 5243 >> 19 is v / 100 for every v below 43699).
char* WriteFourDigitsBefore(char* end, std::uint32_t value) {
  const std::uint32_t high = (value * 5243) >> 19;
  end -= 4;
  std::memcpy(end, &DigitPairs[2 * high], 2);
  std::memcpy(end + 2, &DigitPairs[2 * (value - high * 100)], 2);
  return end;
}

// A whole number below 2^64, at least one digit: four digits per step while more
// than four are left, then two.
[[gnu::always_inline]] inline char* WriteSmallWholeBefore(char* end, std::uint64_t value) {
  while (value >= 10000) {
    const std::uint64_t rest = value / 10000;
    end = WriteFourDigitsBefore(end, static_cast<std::uint32_t>(value - rest * 10000));
    value = rest;
  }
  while (value >= 100) {
    const std::uint64_t rest = value / 100;
    end -= 2;
    std::memcpy(end, &DigitPairs[2 * (value - rest * 100)], 2);
    value = rest;
  }
  if (value >= 10) {
    end -= 2;
    std::memcpy(end, &DigitPairs[2 * value], 2);
  } else {
    *--end = static_cast<char>('0' + value);
  }
  return end;
}

// The sheet's amounts (0 or 2 decimals, below about 4.8 million or 120 million)
// the short way: the rounding is one addition, a shift and a 64-bit division by a
// constant, and the text is written where it belongs, without a copy. 0 when the
// value is outside that range or the text would not fit; the general path then
// writes it.
template <int Decimals>
std::size_t FormatSmallTo(char* out, Amount v, int width) {
  constexpr auto places = static_cast<std::size_t>(Amount::Decimals - Decimals);
  constexpr AmountMagnitude half = AmountMagnitude{detail::PowersOfTen[places]} / 2;
  const AmountRaw raw = v.Raw();
  const bool negative = raw < 0;
  const AmountMagnitude magnitude =
      negative ? AmountMagnitude{0} - static_cast<AmountMagnitude>(raw) : static_cast<AmountMagnitude>(raw);
  // Half away from zero is half up on the magnitude; 10^n is 2^n x 5^n.
  const AmountMagnitude shifted = (magnitude + half) >> places;
  if (shifted > UINT64_MAX) return 0;
  // At most 2^64 / 5^16, so the whole part has at most 9 digits.
  const std::uint64_t units = static_cast<std::uint64_t>(shifted) / detail::PowersOfFive[places];
  constexpr std::uint64_t unit = detail::PowersOfTen[Decimals];
  const std::uint64_t whole = units / unit;
  const bool sign = negative && units != 0;
  const std::size_t length =
      (sign ? 1 : 0) + static_cast<std::size_t>(DigitCount(whole)) + (Decimals > 0 ? Decimals + 1 : 0);
  const std::size_t blanks =
      width > 0 && static_cast<std::size_t>(width) > length ? static_cast<std::size_t>(width) - length : 0;
  if (blanks + length > FormattedAmountCapacity) return 0;
  for (std::size_t i = 0; i < blanks; ++i) out[i] = ' ';
  char* end = out + blanks + length;
  if constexpr (Decimals > 0) {
    end = WriteFixedDigitsBefore(end, units - whole * unit, Decimals);
    *--end = '.';
  }
  end = WriteSmallWholeBefore(end, whole);
  if (sign) *--end = '-';
  return blanks + length;
}

// Any amount and count of decimals, through a buffer: kept out of line, so that
// the short way pays for none of its registers.
[[gnu::noinline]] std::size_t FormatAnyTo(char* out, Amount v, int width, int decimals) {
  decimals = std::clamp(decimals, 0, Amount::Decimals);
  char digits[64];
  char* const end = digits + sizeof digits;
  const char* begin = nullptr;
  switch (decimals) {
    case 0: begin = WriteRoundedBefore(end, v, 0); break;
    case 2: begin = WriteRoundedBefore(end, v, 2); break;
    default: begin = WriteRoundedBefore(end, v, decimals); break;
  }
  const auto length = static_cast<std::size_t>(end - begin);

  // Blanks first, and no more than a ShortText holds in all.
  const std::size_t blanks =
      std::min(width > 0 && static_cast<std::size_t>(width) > length ? static_cast<std::size_t>(width) - length : 0,
               FormattedAmountCapacity);
  std::fill_n(out, blanks, ' ');
  const std::size_t kept = std::min(length, FormattedAmountCapacity - blanks);
  std::copy_n(begin, kept, out + blanks);
  return blanks + kept;
}

}  // namespace

std::size_t FormatAmountTo(char* out, Amount v, int width, int decimals) {
  std::size_t written = 0;
  if (decimals == 0) {
    written = FormatSmallTo<0>(out, v, width);
  } else if (decimals == 2) {
    written = FormatSmallTo<2>(out, v, width);
  }
  return written != 0 ? written : FormatAnyTo(out, v, width, decimals);
}

ShortText FormatAmount(Amount v, int width, int decimals) {
  ShortText text;
  text.length =
      static_cast<std::uint8_t>(FormatAmountTo(reinterpret_cast<char*>(text.codes.data()), v, width, decimals));
  return text;
}

}  // namespace paycalc
