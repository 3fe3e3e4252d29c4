// Placeholder until the glyph artwork lands: the code classes, and no ink.
#include "font/glyph_table.h"

#include "platform/platform.h"

namespace paycalc {

GlyphClass ClassOf(std::uint8_t c) {
  if (c == 92) return GlyphClass::Mark;
  if (c == 205 || c == 222 || (c >= 224 && c <= 228) || c == 235) return GlyphClass::StackableMark;
  if (c >= 215 && c <= 223) return GlyphClass::Mark;
  if (c >= 32 && c <= 126 && c != 96) return GlyphClass::Advancing;
  if ((c >= 128 && c <= 133) || (c >= 135 && c <= 140) || c == 143 || c == 144 || c == 147 ||
      c == 150 || c == 151)
    return GlyphClass::Advancing;
  if ((c >= 161 && c <= 204) || (c >= 206 && c <= 214)) return GlyphClass::Advancing;
  return GlyphClass::NoGlyph;
}

void PlotPixel(int x, int y) { Screen().PutPixel(x, y, Screen().DrawColour()); }
void PlotHRun(int x1, int x2, int y) {
  for (int x = x1; x <= x2; ++x) PlotPixel(x, y);
}
void PlotVRun(int x, int y1, int y2) {
  for (int y = y1; y <= y2; ++y) PlotPixel(x, y);
}
void PaintGlyph(std::uint8_t, int, int) {}

}  // namespace paycalc
