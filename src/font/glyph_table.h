// The program font: a table of drawing steps per code, drawn pixel by pixel in the
// current drawing colour, transparently.
//
// The steps come from the glyph pictures in assets/font/glyphs.txt, compiled at build
// time (tools/font_compile), which also refuses a picture that leaves its zone.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "font/cell_rules.h"

namespace paycalc {

enum class StepKind : std::uint8_t { Pixel, HRun, VRun, Include };

// One drawing step, offsets relative to the glyph's origin:
//   Pixel   (a, b)    = (dx, dy)
//   HRun    (a, b, c) = (dx1, dx2, dy)
//   VRun    (a, b, c) = (dx, dy1, dy2)
//   Include (a, b)    = (dx, dy) of target: a code 0..255, or 256 + a component index
struct GlyphStep {
  StepKind kind = StepKind::Pixel;
  std::int8_t a = 0;
  std::int8_t b = 0;
  std::int8_t c = 0;
  std::uint16_t target = 0;
};

struct GlyphRecord {
  GlyphClass glyphClass = GlyphClass::NoGlyph;
  std::span<const GlyphStep> steps;
};

inline constexpr std::uint16_t FirstComponent = 256;

// The font, indexed by code.
extern const std::array<GlyphRecord, 256> GlyphTable;

const GlyphRecord& GlyphOf(std::uint8_t code);
// The shared shapes that glyphs include (targets FirstComponent and up).
std::size_t ComponentCount();
const GlyphRecord& ComponentOf(std::size_t index);
std::string_view ComponentName(std::size_t index);
// The record an Include step names.
const GlyphRecord& IncludedRecord(std::uint16_t target);

// The class of every code 0..255.
GlyphClass ClassOf(std::uint8_t code);

// Sets the pixel to the current drawing colour (read at each call); runs in
// increasing order, nothing when the first bound is past the second.
void PlotPixel(int x, int y);
void PlotHRun(int x1, int x2, int y);
void PlotVRun(int x, int y1, int y2);

// Draws the code's steps with the origin at (x, y). Knows nothing of marks: for a
// mark the caller passes the previous cell's origin.
void PaintGlyph(std::uint8_t code, int x, int y);

}  // namespace paycalc
