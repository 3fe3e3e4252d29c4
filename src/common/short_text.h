// ShortText: a length-prefixed text of at most 160 codes in the program character
// code. Many texts have smaller capacities; a longer value is cut to its first
// codes wherever it is stored.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace paycalc {

inline constexpr std::size_t ShortTextCapacity = 160;

struct ShortText {
  std::uint8_t length = 0;
  std::array<std::uint8_t, ShortTextCapacity> codes{};

  constexpr ShortText() = default;
  // Codes beyond 160 are cut.
  constexpr explicit ShortText(std::span<const std::uint8_t> source) {
    length = static_cast<std::uint8_t>(std::min(source.size(), ShortTextCapacity));
    std::copy_n(source.begin(), length, codes.begin());
  }

  constexpr std::size_t size() const { return length; }
  constexpr bool empty() const { return length == 0; }
  constexpr std::uint8_t operator[](std::size_t i) const { return codes[i]; }
  constexpr std::span<const std::uint8_t> view() const { return {codes.data(), length}; }
  // Appends a code unless the text is full; returns whether it was appended.
  constexpr bool push_back(std::uint8_t code) {
    if (length >= ShortTextCapacity) return false;
    codes[length++] = code;
    return true;
  }
  // Keeps the first n codes (no effect when the text is shorter).
  constexpr void truncate(std::size_t n) {
    if (n < length) length = static_cast<std::uint8_t>(n);
  }
  constexpr void clear() { length = 0; }

  friend constexpr bool operator==(const ShortText& a, const ShortText& b) {
    const auto av = a.view(), bv = b.view();
    return std::equal(av.begin(), av.end(), bv.begin(), bv.end());
  }
};

// ASCII text (digits, signs, key names) as program codes: the same bytes.
constexpr ShortText AsciiText(std::string_view ascii) {
  ShortText text;
  for (char c : ascii) text.push_back(static_cast<std::uint8_t>(c));
  return text;
}

// Concatenation, cut at 160 codes.
constexpr ShortText operator+(ShortText a, const ShortText& b) {
  for (std::uint8_t c : b.view()) a.push_back(c);
  return a;
}

}  // namespace paycalc
