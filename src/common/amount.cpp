#include "common/amount.h"

namespace paycalc {

namespace {

// More integer digits than any typed field holds, and few enough that every
// product the sheet forms (up to x 17000 x 12 or x 37 at 10^18 units) stays inside
// the 128-bit range.
constexpr int MaxIntegerDigits = 15;

// Digits with at most one point and nothing else, at most this many characters:
// every digit goes into one 64-bit count and the point only says how many of them
// are decimals. The typed fields hold at most 10 characters.
constexpr std::size_t MaxPlainLength = MaxIntegerDigits;
static_assert(MaxPlainLength < Amount::Decimals);

// The value of a plain number, or no value when the text is not one (it may still
// be a number: the general conversion decides).
std::optional<Amount> ParsePlainNumber(std::span<const std::uint8_t> codes) {
  if (codes.empty() || codes.size() > MaxPlainLength) return std::nullopt;
  std::uint64_t count = 0;
  std::size_t point = codes.size();
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const unsigned digit = codes[i] - unsigned{'0'};
    if (digit < 10) {
      count = count * 10 + digit;
    } else if (codes[i] == '.' && point == codes.size()) {
      point = i;
    } else {
      return std::nullopt;
    }
  }
  const std::size_t decimals = point == codes.size() ? 0 : codes.size() - point - 1;
  if (point == codes.size() ? codes.empty() : codes.size() == 1) return std::nullopt;  // no digit
  return Amount::FromRaw(static_cast<AmountRaw>(count) *
                         static_cast<AmountRaw>(detail::PowersOfTen[Amount::Decimals - decimals]));
}

}  // namespace

std::optional<Amount> ParseAmount(std::span<const std::uint8_t> codes) {
  if (const std::optional<Amount> plain = ParsePlainNumber(codes)) return plain;
  return detail::ParseAnyAmount(codes);
}

std::optional<Amount> detail::ParseAnyAmount(std::span<const std::uint8_t> codes) {
  std::size_t i = 0;
  while (i < codes.size() && codes[i] == ' ') ++i;
  bool negative = false;
  if (i < codes.size() && codes[i] == '-') {
    negative = true;
    ++i;
  }

  // Fifteen integer digits and eighteen decimals each fit 64 bits; 128-bit steps per
  // digit would cost several times more.
  std::uint64_t whole = 0;
  int integerDigits = 0;
  std::uint64_t fraction = 0;  // in units of 10^-18
  std::uint64_t place = static_cast<std::uint64_t>(Amount::Scale / 10);
  bool roundUp = false;  // the first digit past the 18th decimal was 5 or more
  bool pastLastPlace = false;
  bool seenPoint = false;
  int digits = 0;

  for (; i < codes.size(); ++i) {
    const std::uint8_t c = codes[i];
    if (c == '.' && !seenPoint) {
      seenPoint = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    const unsigned digit = c - '0';
    ++digits;
    if (!seenPoint) {
      if (whole == 0 && digit == 0) continue;  // leading zeros take no room
      if (++integerDigits > MaxIntegerDigits) return std::nullopt;
      whole = whole * 10 + digit;
    } else if (place > 0) {
      fraction += place * digit;
      place /= 10;
    } else if (!pastLastPlace) {
      roundUp = digit >= 5;
      pastLastPlace = true;
    }
  }
  if (digits == 0) return std::nullopt;

  const AmountRaw raw = static_cast<AmountRaw>(whole) * Amount::Scale + fraction + (roundUp ? 1 : 0);
  return Amount::FromRaw(negative ? -raw : raw);
}

std::optional<Amount> ParseAmount(std::string_view ascii) {
  return ParseAmount(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(ascii.data()), ascii.size()));
}

}  // namespace paycalc
