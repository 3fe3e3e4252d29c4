// FormatAmount: an amount as the tax sheet writes it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/amount.h"
#include "common/short_text.h"

namespace paycalc {

// v rounded to `decimals` places (halves away from zero), written as a minus sign
// when the rounded value is negative, the whole part (at least one digit), and for
// decimals > 0 a point and exactly that many digits; no separators; padded on the
// left with blanks to at least `width` characters. FormatAmount(1000.5, 1, 0) is
// "1001", FormatAmount(33153.6, 4, 2) is "33153.60".
ShortText FormatAmount(Amount v, int width, int decimals);

// The same characters written to `out`, which must have room for
// FormattedAmountCapacity; returns how many were written. For the batch sheets,
// which write a dozen amounts per row straight into their output.
inline constexpr std::size_t FormattedAmountCapacity = ShortTextCapacity;
std::size_t FormatAmountTo(char* out, Amount v, int width, int decimals);

// The sheet's short way for a value held as a count of 10^-11 (count / 10^11, as
// the tax sheet works out its figures): the characters FormatAmountTo writes for
// that value with 0 or 2 decimals, written at out; returns where they end. Every
// count fits: its whole part is below 10^8. It may write up to CountAmountRoom
// characters past out, beyond the ones it returns.
inline constexpr std::size_t CountAmountRoom = 16;

namespace detail {

// The eight decimal digits of v < 10^8 (leading zeros included) as the numbers 0
// to 9, the first in the lowest byte: halved to two four-digit parts, each part to
// two pairs and each pair to two digits, every split a multiplication and shift
// done on all lanes at once (v * 10486 >> 20 is v / 100 below 10^4, v * 103 >> 10
// is v / 10 below 100).
constexpr std::uint64_t EightDigits(std::uint32_t v) {
  const std::uint64_t high = static_cast<std::uint64_t>(v) * 109951163 >> 40;  // v / 10^4 below 10^8
  const std::uint64_t fours = high | (static_cast<std::uint64_t>(v) - high * 10000) << 32;
  const std::uint64_t hundreds = (fours * 10486 >> 20) & 0x0000007F0000007F;
  const std::uint64_t pairs = hundreds | (fours - hundreds * 100) << 16;
  const std::uint64_t tens = (pairs * 103 >> 10) & 0x000F000F000F000F;
  return tens | (pairs - tens * 10) << 8;
}

// Writes the eight bytes of `digits` at out, first byte first.
inline void StoreEight(char* out, std::uint64_t bytes) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &bytes, 8);
  } else {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<char>(bytes >> (8 * i));
  }
}

// Writes the four bytes of `bytes` at out, first byte first.
inline void StoreFour(char* out, std::uint32_t bytes) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &bytes, 4);
  } else {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(bytes >> (8 * i));
  }
}

inline constexpr std::uint64_t DigitsToText = 0x3030303030303030;  // '0' in every byte

// The text of a magnitude of at most 2^63 counts, with a minus sign when `negative`
// and the rounded value is not 0.
template <int Decimals, int Width>
[[gnu::always_inline]] inline char* WriteCountTextTo(char* out, std::uint64_t magnitude, bool negative) {
  static_assert(Decimals == 0 || Decimals == 2);
  static_assert(Width >= 0 && Width <= 4);
  constexpr std::uint64_t step = Decimals == 0 ? 100000000000 : 1000000000;  // 10^-11 counts in the last place
  // Half away from zero is half up on the magnitude; at most 2^63 + step / 2.
  const std::uint64_t rounded = (magnitude + step / 2) / step;
  const bool sign = negative && rounded != 0;
  constexpr int shortest = Decimals == 0 ? 1 : Decimals + 2;
  const auto pad = [&](int length) {
    if constexpr (Width > shortest) {
      if (length < Width) {
        std::memset(out, ' ', Width);
        out += Width - length;
      }
    }
  };
  if constexpr (Decimals == 2) {
    if (rounded < 100000000) {
      // Below a million the whole part and the cents are one count of eight digits:
      // the whole part's in bytes 0 to 5, of which the last is always shown, the
      // cents' in bytes 6 and 7, written again after the point.
      const std::uint64_t digits = EightDigits(static_cast<std::uint32_t>(rounded));
      const int zeros = std::countr_zero(digits | std::uint64_t{1} << 40) >> 3;
      const int shown = 6 - zeros;
      pad(shown + 3 + (sign ? 1 : 0));
      if (sign) *out++ = '-';
      StoreEight(out, (digits >> (8 * zeros)) + DigitsToText);
      StoreFour(out + shown, static_cast<std::uint32_t>(((digits >> 48) + 0x3030) << 8 | '.'));
      return out + shown + 3;
    }
  }
  const auto whole = static_cast<std::uint32_t>(Decimals == 0 ? rounded : rounded / 100);  // below 10^8
  const std::uint64_t digits = EightDigits(whole);
  // The leading zeros are the low zero bytes; the last digit is always shown.
  const int zeros = std::countr_zero(digits | std::uint64_t{1} << 56) >> 3;
  const int shown = 8 - zeros;
  pad(shown + (sign ? 1 : 0) + (Decimals > 0 ? Decimals + 1 : 0));
  if (sign) *out++ = '-';
  StoreEight(out, (digits >> (8 * zeros)) + DigitsToText);
  out += shown;
  if constexpr (Decimals == 2) {
    const auto cents = static_cast<std::uint32_t>(rounded - std::uint64_t{whole} * 100);
    const std::uint32_t tens = cents * 103 >> 10;
    StoreFour(out, (cents - tens * 10) << 16 | tens << 8 | 0x303000 | '.');
    out += 3;
  }
  return out;
}

}  // namespace detail

template <int Decimals, int Width>
[[gnu::always_inline]] inline char* WriteCountAmountTo(char* out, std::int64_t count) {
  if (count < 0) return detail::WriteCountTextTo<Decimals, Width>(out, 0 - static_cast<std::uint64_t>(count), true);
  return detail::WriteCountTextTo<Decimals, Width>(out, static_cast<std::uint64_t>(count), false);
}

// The same for a count known to be 0 or more.
template <int Decimals, int Width>
[[gnu::always_inline]] inline char* WriteNonNegativeCountAmountTo(char* out, std::int64_t count) {
  return detail::WriteCountTextTo<Decimals, Width>(out, static_cast<std::uint64_t>(count), false);
}

}  // namespace paycalc
