#include "tax/amount_format.h"

#include <algorithm>
#include <cstdint>

namespace paycalc {

ShortText FormatAmount(Amount v, int width, int decimals) {
  decimals = std::clamp(decimals, 0, Amount::Decimals);
  const AmountRaw rounded = RoundToDecimals(v, decimals).Raw();
  const bool negative = rounded < 0;
  AmountRaw units = negative ? -rounded : rounded;
  AmountRaw unitSize = 1;  // exact after rounding
  for (int i = decimals; i < Amount::Decimals; ++i) unitSize *= 10;
  units /= unitSize;

  // Digits from the last decimal back to the first whole digit. Amounts on a sheet
  // fit 64 bits once scaled, and 64-bit digits cost a tenth of 128-bit ones (a
  // batch formats a dozen per row).
  std::uint8_t reversed[64];
  int n = 0;
  const auto digits = [&](auto value) {
    for (int i = 0; i < decimals; ++i) {
      reversed[n++] = static_cast<std::uint8_t>('0' + static_cast<int>(value % 10));
      value /= 10;
    }
    if (decimals > 0) reversed[n++] = '.';
    do {
      reversed[n++] = static_cast<std::uint8_t>('0' + static_cast<int>(value % 10));
      value /= 10;
    } while (value > 0);
  };
  if (units <= static_cast<AmountRaw>(UINT64_MAX)) {
    digits(static_cast<std::uint64_t>(units));
  } else {
    digits(units);
  }
  if (negative) reversed[n++] = '-';

  ShortText text;
  for (int pad = n; pad < width; ++pad) text.push_back(' ');
  while (n > 0) text.push_back(reversed[--n]);
  return text;
}

}  // namespace paycalc
