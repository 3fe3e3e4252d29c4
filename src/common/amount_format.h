// FormatAmount: an amount as the tax sheet writes it.
#pragma once

#include <cstddef>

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

}  // namespace paycalc
