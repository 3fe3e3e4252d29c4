// What a typed UTF-8 text comes to in program codes, found in one pass over its
// bytes without building the codes: for the batch sheets, which check a name on
// every row but need its codes only for a printed page.
//
// The pass answers only for the texts the caption converter takes without a fault
// (or only because they are too long) and gives back byte for byte (printable ASCII
// other than '\' and '`', and Thai letters whose marks already stand in the order
// the codes read back in). Anything else (another script, a zero width space,
// NIKHAHIT, a mark without a letter, two marks of a kind, a pair the rules refuse)
// gets no answer, and the caller puts the text through the converter, which says
// what is wrong with it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "font/charset_table.h"

namespace paycalc {

struct ExactTextShape {
  std::size_t codes = 0;       // the converter's text has this many codes
  int cells = 0;               // Cells of that text
  std::uint8_t firstCode = 0;  // its first code (0 when it is empty)
  bool singleZero = false;     // it is the single code '0'
};

// The texts the pass answers for are at most this long, in bytes.
inline constexpr std::size_t ExactTextMaxBytes = 0xFFFF;

// Whether the pass takes the text (ShapeOfTypedText then has a value), without
// counting its codes: the characters are counted instead. Each code stands for
// one character but 235, the one code of SARA II with MAI EK, which stands for two;
// each cell takes at least one character. So a text of N characters has at most N
// codes and N cells; only a longer one needs the counts.
struct TypedTextCheck {
  std::uint32_t characters = 0;
  std::uint8_t firstCode = 0;  // the first code (0 when the text is empty)
  bool taken = false;
};
inline TypedTextCheck CheckTypedText(std::string_view utf8);

namespace detail {

// The pass is a small machine over classes of characters, made from the pair rules
// when compiling (exact_text.cpp says what the classes and states are). Each state
// has a row that gives the next state's row for each class. It is inline: it runs
// for the name of every row of a sheet.
inline constexpr std::size_t TextClassCount = 11;
inline constexpr std::size_t TextStateCount = 7;
inline constexpr std::size_t TextStartState = 0;
inline constexpr std::size_t TextDeadState = 6;  // the text is left to the converter

struct TextMachineRow {
  const TextMachineRow* next[TextClassCount];
};

struct TextMachine {
  std::array<std::uint8_t, 128> asciiClasses;
  // U+0E00..U+0E7F is E0 B8 80..E0 B9 BF: the two bytes after E0, as the number
  // second + 256 * third, give the class; any other two bytes the class of none.
  std::array<std::uint8_t, 0x10000> thaiClasses;
  TextMachineRow rows[TextStateCount];
};
extern const TextMachine TypedTextMachine;

// The code of the first character of a text the pass takes (a letter), or 0.
inline std::uint8_t FirstCodeOfTypedText(std::string_view utf8) {
  if (utf8.empty()) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  if (p[0] < 0x80) return p[0];
  return CodeOfThai[((p[1] & 1u) << 6) | (p[2] & 0x3Fu)];
}

}  // namespace detail

[[gnu::always_inline]] inline TypedTextCheck CheckTypedText(std::string_view utf8) {
  TypedTextCheck check;
  if (utf8.size() > ExactTextMaxBytes) return check;
  const detail::TextMachine& machine = detail::TypedTextMachine;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* const end = p + utf8.size();
  // A Thai character starts before the last two bytes; after them only ASCII fits.
  const auto* const thaiEnd = utf8.size() < 2 ? p : end - 2;
  const detail::TextMachineRow* row = &machine.rows[detail::TextStartState];
  std::size_t ascii = 0;
  // Thai characters mostly follow one another: two a step while both lead bytes
  // are E0 (looked at in one load of four bytes).
  const auto* const pairEnd = utf8.size() < 5 ? p : end - 5;
  // (Bytes 0 and 3 are the ends of the number in either byte order.)
  constexpr std::uint32_t LeadsMask = 0xFF0000FF, Leads = 0xE00000E0;
  while (p < thaiEnd) {
    std::uint32_t four;
    while (p < pairEnd && (std::memcpy(&four, p, 4), (four & LeadsMask) == Leads)) {
      row = row->next[machine.thaiClasses[p[1] | (unsigned{p[2]} << 8)]];
      row = row->next[machine.thaiClasses[p[4] | (unsigned{p[5]} << 8)]];
      p += 6;
    }
    if (p >= thaiEnd) break;
    if (p[0] == 0xE0) {
      row = row->next[machine.thaiClasses[p[1] | (unsigned{p[2]} << 8)]];
      p += 3;
    } else if (p[0] < 0x80) {
      row = row->next[machine.asciiClasses[p[0]]];
      ++ascii;
      ++p;
    } else {
      return check;
    }
  }
  for (; p < end; ++p) {
    if (*p >= 0x80) return check;
    row = row->next[machine.asciiClasses[*p]];
    ++ascii;
  }
  if (row == &machine.rows[detail::TextDeadState]) return check;
  check.taken = true;
  check.characters = static_cast<std::uint32_t>(ascii + (utf8.size() - ascii) / 3);
  check.firstCode = detail::FirstCodeOfTypedText(utf8);
  return check;
}

// The shape of the codes detail::ConvertCaption(utf8) would write, when the only
// fault it could find is that there are more than 160 of them and the rest give
// the text back exactly. `codes` may then be above 160: the converter stops with
// TooLong there. No value for a text the pass leaves to the converter.
std::optional<ExactTextShape> ShapeOfTypedText(std::string_view utf8);

// The shape of detail::ConvertCaption(utf8).text when that has no fault, is exact
// and holds at most `maxCodes` codes; no value otherwise, or when the text is one
// the pass leaves to the converter.
std::optional<ExactTextShape> ShapeOfExactText(std::string_view utf8, std::size_t maxCodes);

}  // namespace paycalc
