#include "widgets/segment.h"

#include <array>
#include <cstdint>

#include "font/glyph_table.h"

namespace paycalc {

namespace {

// A run of pixels relative to the cell's corner: along a row (from..to in x at
// `at` in y) or down a column (from..to in y at `at` in x).
struct SegmentRun {
  bool across;
  int at;
  int from;
  int to;
};

constexpr SegmentRun Across(int y, int x1, int x2) { return {true, y, x1, x2}; }
constexpr SegmentRun Down(int x, int y1, int y2) { return {false, x, y1, y2}; }

struct Segment {
  std::array<SegmentRun, 3> runs;
  std::size_t count;
};

// Segments a to g.
constexpr std::array<Segment, 7> Segments = {{
    {{Across(0, 2, 9), Across(1, 3, 8)}, 2},                    // a, top
    {{Down(9, 2, 5), Down(10, 1, 6), Down(11, 0, 7)}, 3},       // b, upper right
    {{Down(9, 11, 14), Down(10, 10, 15), Down(11, 9, 16)}, 3},  // c, lower right
    {{Across(15, 3, 8), Across(16, 2, 9)}, 2},                  // d, bottom
    {{Down(0, 9, 16), Down(1, 10, 15), Down(2, 11, 14)}, 3},    // e, lower left
    {{Down(0, 0, 7), Down(1, 1, 6), Down(2, 2, 5)}, 3},         // f, upper left
    {{Across(7, 2, 9), Across(8, 1, 10), Across(9, 2, 9)}, 3},  // g, middle
}};

enum : std::uint8_t { A = 1, B = 2, C = 4, D = 8, E = 16, F = 32, G = 64 };

// The lit segments of the digits 0 to 9.
constexpr std::array<std::uint8_t, 10> DigitSegments = {
    A | B | C | D | E | F,      // 0
    B | C,                      // 1
    A | B | G | E | D,          // 2
    A | B | G | C | D,          // 3
    F | G | B | C,              // 4
    A | F | G | C | D,          // 5
    A | F | E | D | C | G,      // 6
    A | B | C,                  // 7
    A | B | C | D | E | F | G,  // 8
    A | B | C | D | F | G,      // 9
};

void DrawRun(const SegmentRun& run, int x, int y) {
  if (run.across) {
    PlotHRun(x + run.from, x + run.to, y + run.at);
  } else {
    PlotVRun(x + run.at, y + run.from, y + run.to);
  }
}

// One diamond of the colon, its top pixel at (x+6, y+top).
void DrawColonDot(int x, int y, int top) {
  PlotPixel(x + 6, y + top);
  PlotHRun(x + 5, x + 7, y + top + 1);
  PlotHRun(x + 4, x + 8, y + top + 2);
  PlotHRun(x + 5, x + 7, y + top + 3);
  PlotPixel(x + 6, y + top + 4);
}

}  // namespace

void DrawSegmentChar(char c, int x, int y) {
  if (c == ':') {
    DrawColonDot(x, y, 2);
    DrawColonDot(x, y, 10);
    return;
  }
  if (c < '0' || c > '9') return;
  const std::uint8_t lit = DigitSegments[static_cast<std::size_t>(c - '0')];
  for (std::size_t segment = 0; segment < Segments.size(); ++segment) {
    if ((lit & (1u << segment)) == 0) continue;
    const Segment& shape = Segments[segment];
    for (std::size_t run = 0; run < shape.count; ++run) DrawRun(shape.runs[run], x, y);
  }
}

void DrawSegmentText(int x, int y, std::string_view text) {
  if (text.size() > SegmentTextLimit) text = text.substr(0, SegmentTextLimit);
  for (char c : text) {
    DrawSegmentChar(c, x, y);
    x += SegmentCellWidth;
  }
}

}  // namespace paycalc
