#include "common/amount.h"

namespace paycalc {

namespace {

// More integer digits than any typed field holds, and few enough that every
// product the sheet forms (up to x 17000 x 12 or x 37 at 10^18 units) stays inside
// the 128-bit range.
constexpr int MaxIntegerDigits = 15;

}  // namespace

std::optional<Amount> ParseAmount(std::span<const std::uint8_t> codes) {
  if (PlainFigure figure; ReadPlainFigure(codes.data(), codes.size(), figure)) return ValueOf(figure);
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
