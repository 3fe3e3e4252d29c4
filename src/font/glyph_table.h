// The program font: a table of drawing steps per code, drawn pixel by pixel in the
// current drawing colour, transparently.
#pragma once

#include <cstdint>

namespace paycalc {

enum class GlyphClass : std::uint8_t { NoGlyph, Advancing, Mark, StackableMark };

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
