// Fixed texts written in the source as UTF-8 and turned into program codes at
// compile time:
//
//   inline constexpr ShortText ExitQuestion = Caption<"...">;
//   static_assert(Cells(ExitQuestion) == 27);
//
// A caption holding a character without a program code does not compile.
//
// (Interim converter: ASCII only. The Thai conversion replaces it.)
#pragma once

#include <cstddef>

#include "font/short_text.h"

namespace paycalc {

template <std::size_t N>
struct FixedUtf8 {
  char bytes[N]{};
  consteval FixedUtf8(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
  }
  static constexpr std::size_t size = N - 1;
};

namespace detail {
void CaptionHoldsCharacterWithoutCode();  // never defined: reached only in error

template <FixedUtf8 S>
consteval ShortText EncodeCaption() {
  ShortText text;
  for (std::size_t i = 0; i < S.size; ++i) {
    const auto c = static_cast<unsigned char>(S.bytes[i]);
    if (c < 32 || c > 126 || c == '\\' || c == '`') CaptionHoldsCharacterWithoutCode();
    text.push_back(c);
  }
  return text;
}
}  // namespace detail

template <FixedUtf8 S>
inline constexpr ShortText Caption = detail::EncodeCaption<S>();

// Cells a text takes: one per code that is neither a mark nor the invisible 96.
constexpr int Cells(const ShortText& text) {
  int cells = 0;
  for (std::uint8_t c : text.view()) {
    const bool mark = c == 92 || c == 205 || (c >= 215 && c <= 228) || c == 235;
    if (!mark && c != 96) ++cells;
  }
  return cells;
}

}  // namespace paycalc
