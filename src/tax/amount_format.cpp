#include "tax/amount_format.h"

#include <algorithm>

namespace paycalc {

ShortText FormatAmount(Amount v, int width, int decimals) {
  decimals = std::clamp(decimals, 0, Amount::Decimals);
  const AmountRaw rounded = RoundToDecimals(v, decimals).Raw();
  const bool negative = rounded < 0;
  AmountRaw units = negative ? -rounded : rounded;
  for (int i = decimals; i < Amount::Decimals; ++i) units /= 10;  // exact after rounding

  // Digits from the last decimal back to the first whole digit.
  std::uint8_t reversed[64];
  int n = 0;
  for (int i = 0; i < decimals; ++i) {
    reversed[n++] = static_cast<std::uint8_t>('0' + static_cast<int>(units % 10));
    units /= 10;
  }
  if (decimals > 0) reversed[n++] = '.';
  do {
    reversed[n++] = static_cast<std::uint8_t>('0' + static_cast<int>(units % 10));
    units /= 10;
  } while (units > 0);
  if (negative) reversed[n++] = '-';

  ShortText text;
  for (int pad = n; pad < width; ++pad) text.push_back(' ');
  while (n > 0) text.push_back(reversed[--n]);
  return text;
}

}  // namespace paycalc
