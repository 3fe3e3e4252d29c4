// The fixed layout of the program character code's cells: the class each code must
// have, and where each glyph's ink may lie. The font compiler refuses a picture that
// breaks them, and the tests check the compiled font against the same tables.
#pragma once

#include <array>
#include <cstdint>

namespace paycalc {

enum class GlyphClass : std::uint8_t { NoGlyph, Advancing, Mark, StackableMark };

struct CodeClassRange {
  int first;
  int last;
  GlyphClass glyphClass;
};

// Later rows override earlier ones; codes no row names have no glyph.
inline constexpr std::array<CodeClassRange, 15> CodeClasses{{
    {32, 126, GlyphClass::Advancing},   // printable ASCII
    {92, 92, GlyphClass::Mark},         // the underline mark
    {96, 96, GlyphClass::NoGlyph},      // invisible, takes no room
    {128, 133, GlyphClass::Advancing},  // the extra glyphs
    {135, 140, GlyphClass::Advancing},
    {143, 144, GlyphClass::Advancing},
    {147, 147, GlyphClass::Advancing},
    {150, 151, GlyphClass::Advancing},
    {161, 214, GlyphClass::Advancing},  // the letters, vowels and signs
    {205, 205, GlyphClass::StackableMark},
    {215, 221, GlyphClass::Mark},
    {222, 222, GlyphClass::StackableMark},
    {223, 223, GlyphClass::Mark},
    {224, 228, GlyphClass::StackableMark},
    {235, 235, GlyphClass::StackableMark},
}};

constexpr GlyphClass RequiredClass(int code) {
  GlyphClass found = GlyphClass::NoGlyph;
  for (const CodeClassRange& range : CodeClasses)
    if (code >= range.first && code <= range.last) found = range.glyphClass;
  return found;
}

// Columns x1..x2 and rows y1..y2 relative to the glyph's origin (for a mark, the
// previous cell's top-left corner).
struct InkZone {
  int x1, x2, y1, y2;
};

struct InkZoneRange {
  int first;
  int last;
  InkZone zone;
};

// Every advancing glyph keeps to columns 0..7 and rows 0..13, but for these codes.
inline constexpr InkZone CellZone{0, 7, 0, 13};
inline constexpr std::array<InkZoneRange, 10> InkZones{{
    {92, 92, {0, 8, 14, 14}},    // underline: column 0 of this cell to column 0 of the next
    {143, 144, {0, 7, -1, 13}},  // two extra glyphs reach one row up
    {205, 205, {6, 7, 13, 14}},
    {207, 207, {-5, 7, -3, 11}},  // reaches into the previous cell and above its own
    {215, 216, {3, 7, 13, 17}},   // marks below
    {217, 221, {1, 7, -4, -1}},   // upper vowels
    {222, 222, {3, 6, -3, 0}},
    {223, 223, {2, 7, -6, -1}},
    {224, 228, {1, 8, -4, 0}},   // tone marks and the cancellation mark
    {235, 235, {1, 8, -9, -1}},  // both levels above the cell
}};

constexpr InkZone InkZoneOf(int code) {
  for (const InkZoneRange& range : InkZones)
    if (code >= range.first && code <= range.last) return range.zone;
  return CellZone;
}

}  // namespace paycalc
