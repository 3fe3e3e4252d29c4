// Which codes may follow which in the program character code: the pair rules the
// free-text editor applies while typing, as pure constexpr data so that fixed
// captions can be checked against the same rules at compile time.
#pragma once

#include <cstdint>

namespace paycalc {

// Digits and punctuation on which no Thai mark may sit.
constexpr bool IsDigitPunct(std::uint8_t c) {
  return c == 34 || c == 37 || c == 40 || c == 41 || c == 44 || c == 45 ||
         (c >= 47 && c <= 57) || c == 63 || c == 126;
}

// Codes no text may begin with (the editor's start rule; captions are not held to it).
constexpr bool IsNoStartCode(std::uint8_t c) {
  return c == 92 || (c >= 204 && c <= 207) || (c >= 213 && c <= 228) || c == 235;
}

// The number (1..8) of the rule that refuses `typed` after `previous`, or 0 when the
// pair is allowed. Rule 4 (no doubled underline) holds in both keyboard states; the
// others only in the program-code state.
constexpr int RefusingPairRule(std::uint8_t typed, std::uint8_t previous, bool plainState) {
  const std::uint8_t c = typed;
  const std::uint8_t p = previous;
  if (c == 92 && p == 92) return 4;
  if (plainState) return 0;
  if (c == 205 && p == 215) return 1;
  const bool dotOrRing = c == 205 || c == 222;
  if (dotOrRing && (p == 205 || p == 216 || p == 222)) return 2;
  if (dotOrRing && (IsDigitPunct(p) || (p >= 204 && p <= 214) || (p >= 217 && p <= 228) || p == 235))
    return 3;
  if ((c == 215 || c == 216) && p == 92) return 5;
  if (c == 92 && (p == 215 || p == 216)) return 6;
  const bool vowelMark = c == 207 || (c >= 215 && c <= 221) || c == 223 || c == 235;
  if (vowelMark && (IsDigitPunct(p) || (p >= 204 && p <= 228) || p == 235)) return 7;
  const bool toneMark = c >= 223 && c <= 228;
  if (toneMark &&
      (IsDigitPunct(p) || (p >= 204 && p <= 206) || (p >= 208 && p <= 214) || (p >= 222 && p <= 228)))
    return 8;
  return 0;
}

}  // namespace paycalc
