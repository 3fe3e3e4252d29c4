// The glyph table, built from the step lists that font_compile generates.
#include "font/glyph_table.h"

#include "platform/platform.h"

namespace paycalc {
namespace {

struct GeneratedSpan {
  GlyphClass glyphClass;
  std::size_t first;
  std::size_t count;
};

#include "font/glyph_steps.inc"

constexpr GlyphRecord RecordOf(const GeneratedSpan& span) {
  return {span.glyphClass, std::span<const GlyphStep>(GeneratedSteps + span.first, span.count)};
}

constexpr std::array<GlyphRecord, 256> BuildTable() {
  std::array<GlyphRecord, 256> table{};
  for (std::size_t c = 0; c < 256; ++c) table[c] = RecordOf(GeneratedCodes[c]);
  return table;
}

constexpr std::array<GlyphRecord, GeneratedComponentCount> BuildComponents() {
  std::array<GlyphRecord, GeneratedComponentCount> components{};
  for (std::size_t k = 0; k < GeneratedComponentCount; ++k) components[k] = RecordOf(GeneratedComponents[k]);
  return components;
}

constexpr std::array<GlyphRecord, GeneratedComponentCount> Components = BuildComponents();

void PaintRecord(const GlyphRecord& record, int x, int y) {
  for (const GlyphStep& s : record.steps) {
    switch (s.kind) {
      case StepKind::Pixel: PlotPixel(x + s.a, y + s.b); break;
      case StepKind::HRun: PlotHRun(x + s.a, x + s.b, y + s.c); break;
      case StepKind::VRun: PlotVRun(x + s.a, y + s.b, y + s.c); break;
      case StepKind::Include: PaintRecord(IncludedRecord(s.target), x + s.a, y + s.b); break;
    }
  }
}

}  // namespace

constinit const std::array<GlyphRecord, 256> GlyphTable = BuildTable();

const GlyphRecord& GlyphOf(std::uint8_t code) { return GlyphTable[code]; }
std::size_t ComponentCount() { return GeneratedComponentCount; }
const GlyphRecord& ComponentOf(std::size_t index) { return Components[index]; }
std::string_view ComponentName(std::size_t index) { return GeneratedComponentNames[index]; }

const GlyphRecord& IncludedRecord(std::uint16_t target) {
  return target < FirstComponent ? GlyphTable[target] : Components[target - FirstComponent];
}

GlyphClass ClassOf(std::uint8_t code) { return GlyphTable[code].glyphClass; }

void PlotPixel(int x, int y) { Screen().PutPixel(x, y, Screen().DrawColour()); }

void PlotHRun(int x1, int x2, int y) {
  for (int x = x1; x <= x2; ++x) PlotPixel(x, y);
}

void PlotVRun(int x, int y1, int y2) {
  for (int y = y1; y <= y2; ++y) PlotPixel(x, y);
}

void PaintGlyph(std::uint8_t code, int x, int y) { PaintRecord(GlyphTable[code], x, y); }

}  // namespace paycalc
