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

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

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
// counting its codes: the characters are counted instead. Each code but 235
// stands for one character, and each cell for one, so a text of N characters has
// at most N codes and N cells; only a longer one needs the counts.
struct TypedTextCheck {
  std::uint32_t characters = 0;
  std::uint8_t firstCode = 0;  // the first code (0 when the text is empty)
  bool taken = false;
};
TypedTextCheck CheckTypedText(std::string_view utf8);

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
