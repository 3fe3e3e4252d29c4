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
// that value with 0 or 2 decimals and a width of at most 4, written so that they
// end at `end`; returns where they begin. Every count fits: its whole part is
// below 10^8. Written from the end, as a line of them is, each text may write up
// to CountAmountRoom characters before where it begins (the separator and the
// texts written before it next go there), and nothing at or after end.
template <int Decimals, int Width>
inline char* WriteCountAmountBefore(char* end, std::int64_t count);
// Two counts known to be 0 or more, each after `separator`, their digits found
// together (two at once where the processor has 128-bit integer registers).
template <int FirstDecimals, int FirstWidth, int SecondDecimals, int SecondWidth>
inline char* WriteTwoNonNegativeCountAmountsBefore(char* end, char separator, std::int64_t first, std::int64_t second);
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

struct DigitsOfTwo {
  std::uint64_t first;
  std::uint64_t second;
};

// EightDigits of two numbers below 10^8. With SSE2 the same splits are done on both
// in one register, the second and third in 16-bit lanes (v * 5243 >> 19 is v / 100
// below 43699, v * 6554 >> 16 is v / 10 below 100); elsewhere one after the other.
[[gnu::always_inline]] inline DigitsOfTwo EightDigitsOfTwo(std::uint32_t first, std::uint32_t second) {
#if defined(__SSE2__)
  using Longs = std::uint64_t __attribute__((vector_size(16)));
  using Words = std::uint32_t __attribute__((vector_size(16)));
  using Halves = std::uint16_t __attribute__((vector_size(16)));
  using SignedWords = int __attribute__((vector_size(16)));
  using SignedHalves = short __attribute__((vector_size(16)));
  // The low 32 bits of each 64-bit lane times b: a full product.
  const auto times = [](Longs a, std::uint64_t b) {
    return reinterpret_cast<Longs>(
        __builtin_ia32_pmuludq128(reinterpret_cast<SignedWords>(a), reinterpret_cast<SignedWords>(Longs{b, b})));
  };
  const auto each = [](std::uint16_t b) { return reinterpret_cast<SignedHalves>(Halves{b, b, b, b, b, b, b, b}); };
  // The high and the low 16 bits of each 16-bit lane's product with b.
  const auto highHalf = [&](Halves a, std::uint16_t b) {
    return reinterpret_cast<Halves>(__builtin_ia32_pmulhuw128(reinterpret_cast<SignedHalves>(a), each(b)));
  };
  // (GCC would write a product with a constant as shifts and additions.)
  const auto lowHalf = [&](Halves a, std::uint16_t b) {
#if defined(__clang__)
    return Halves(a * reinterpret_cast<Halves>(each(b)));
#else
    return reinterpret_cast<Halves>(__builtin_ia32_pmullw128(reinterpret_cast<SignedHalves>(a), each(b)));
#endif
  };
  const Longs v = {first, second};
  const Longs high = times(v, 109951163) >> 40;  // v / 10^4 below 10^8
  const auto fours = reinterpret_cast<Halves>(high | (v - times(high, 10000)) << 32);
  const Halves hundreds = highHalf(fours, 5243) >> 3;
  const auto pairs = reinterpret_cast<Halves>(reinterpret_cast<Words>(hundreds) |
                                              reinterpret_cast<Words>(Halves(fours - lowHalf(hundreds, 100))) << 16);
  const Halves tens = highHalf(pairs, 6554);
  const auto digits = reinterpret_cast<Longs>(tens | Halves(pairs - lowHalf(tens, 10)) << 8);
  return {digits[0], digits[1]};
#else
  return {EightDigits(first), EightDigits(second)};
#endif
}

// Writes the eight bytes of `bytes` at out, its lowest byte first.
inline void StoreEight(char* out, std::uint64_t bytes) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &bytes, 8);
  } else {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<char>(bytes >> (8 * i));
  }
}

// Writes the two bytes of `bytes` at out, first byte first.
inline void StoreTwo(char* out, std::uint16_t bytes) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &bytes, 2);
  } else {
    out[0] = static_cast<char>(bytes);
    out[1] = static_cast<char>(bytes >> 8);
  }
}

inline constexpr std::uint64_t DigitsToText = 0x3030303030303030;  // '0' in every byte

// How many of the eight digits before the last `kept` are leading zeros.
inline std::size_t LeadingZeros(std::uint64_t digits, int kept) {
  return static_cast<std::size_t>(std::countr_zero(digits | std::uint64_t{1} << (8 * (8 - kept)))) >> 3;
}

// A magnitude of at most 2^63 counts rounded to the last place shown, half up
// (half away from zero on the signed value), and the number whose eight digits
// are written: the rounded count itself (for cents of a million or more, which
// have more than eight digits, its low 32 bits, which are not used).
struct RoundedCount {
  std::uint64_t rounded;
  std::uint32_t written;
};

template <int Decimals>
[[gnu::always_inline]] inline RoundedCount RoundCount(std::uint64_t magnitude) {
  static_assert(Decimals == 0 || Decimals == 2);
  constexpr std::uint64_t step = Decimals == 0 ? 100000000000 : 1000000000;  // 10^-11 counts in the last place
  const std::uint64_t rounded = (magnitude + step / 2) / step;
  return {rounded, static_cast<std::uint32_t>(rounded)};
}

// Cents of a million or more, ending at end: the whole part's eight digits, the
// point and the cents. Out of line: no sheet a staff list gives has them.
[[gnu::noinline]] inline char* WriteWideCentsBefore(char* end, std::uint64_t cents) {
  const auto whole = static_cast<std::uint32_t>(cents / 100);  // below 10^8
  const auto rest = static_cast<std::uint32_t>(cents - std::uint64_t{whole} * 100);
  const std::uint32_t tens = rest * 103 >> 10;
  const std::uint64_t digits = EightDigits(whole);
  StoreEight(end - 11, digits + DigitsToText);
  StoreTwo(end - 2, static_cast<std::uint16_t>((rest - tens * 10) << 8 | tens | 0x3030));
  end[-3] = '.';
  return end - 11 + LeadingZeros(digits, 1);
}

// The text of a rounded count from the eight digits of its written number, ending
// at end, with a minus sign when `negative` and the rounded value is not 0. The
// digits are stored eight at once, leading zeros and all, the zeros left before
// where the text begins.
template <int Decimals, int Width>
[[gnu::always_inline]] inline char* WriteRoundedBefore(char* end, RoundedCount count, std::uint64_t digits,
                                                       bool negative) {
  static_assert(Width >= 0 && Width <= 4);
  char* begin = nullptr;
  if constexpr (Decimals == 2) {
    if (__builtin_expect(count.rounded < 100000000, 1)) {
      // Below a million the whole part and the cents are the one count's eight
      // digits: the whole part's in bytes 0 to 5, of which the last is always
      // shown, the cents' in bytes 6 and 7, moved one place on for the point.
      StoreEight(end - 9, digits + DigitsToText);
      StoreTwo(end - 2, static_cast<std::uint16_t>((digits >> 48) + 0x3030));
      end[-3] = '.';
      begin = end - 9 + LeadingZeros(digits, 3);
    } else {
      begin = WriteWideCentsBefore(end, count.rounded);
    }
  } else {
    StoreEight(end - 8, digits + DigitsToText);
    begin = end - 8 + LeadingZeros(digits, 1);
  }
  if (negative && count.rounded != 0) *--begin = '-';
  constexpr int shortest = Decimals == 0 ? 1 : Decimals + 2;
  if constexpr (Width > shortest) {
    if (end - begin < Width) {
      std::memset(end - Width, ' ', static_cast<std::size_t>(begin - (end - Width)));
      begin = end - Width;
    }
  }
  return begin;
}

template <int Decimals, int Width>
[[gnu::always_inline]] inline char* WriteCountTextBefore(char* end, std::uint64_t magnitude, bool negative) {
  const RoundedCount count = RoundCount<Decimals>(magnitude);
  return WriteRoundedBefore<Decimals, Width>(end, count, EightDigits(count.written), negative);
}

// Two rounded counts of 0 or more, each after `separator`, ending at end.
template <int FirstDecimals, int FirstWidth, int SecondDecimals, int SecondWidth>
[[gnu::always_inline]] inline char* WriteTwoRoundedBefore(char* end, char separator, RoundedCount first,
                                                          RoundedCount second) {
  const DigitsOfTwo digits = EightDigitsOfTwo(first.written, second.written);
  end = WriteRoundedBefore<SecondDecimals, SecondWidth>(end, second, digits.second, false);
  *--end = separator;
  end = WriteRoundedBefore<FirstDecimals, FirstWidth>(end, first, digits.first, false);
  *--end = separator;
  return end;
}

}  // namespace detail

template <int Decimals, int Width>
[[gnu::always_inline]] inline char* WriteCountAmountBefore(char* end, std::int64_t count) {
  if (count < 0) return detail::WriteCountTextBefore<Decimals, Width>(end, 0 - static_cast<std::uint64_t>(count), true);
  return detail::WriteCountTextBefore<Decimals, Width>(end, static_cast<std::uint64_t>(count), false);
}

template <int FirstDecimals, int FirstWidth, int SecondDecimals, int SecondWidth>
[[gnu::always_inline]] inline char* WriteTwoNonNegativeCountAmountsBefore(char* end, char separator, std::int64_t first,
                                                                          std::int64_t second) {
  return detail::WriteTwoRoundedBefore<FirstDecimals, FirstWidth, SecondDecimals, SecondWidth>(
      end, separator, detail::RoundCount<FirstDecimals>(static_cast<std::uint64_t>(first)),
      detail::RoundCount<SecondDecimals>(static_cast<std::uint64_t>(second)));
}

}  // namespace paycalc
