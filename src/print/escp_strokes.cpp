/*
 * Sorts a page's dots by column and height, drops repeats and joins close neighbours into strokes.
 */
#include "print/escp_strokes.h"

#include <algorithm>

namespace paycalc {

std::vector<DotStroke> PageStrokes(const EscpPage& page) {
  std::vector<EscpDot> dots = page.dots;
  std::sort(dots.begin(), dots.end(),
            [](const EscpDot& a, const EscpDot& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  dots.erase(std::unique(dots.begin(), dots.end()), dots.end());
  std::vector<DotStroke> strokes;
  for (std::size_t i = 0; i < dots.size();) {
    // The gap is measured from the previous dot: y 0, 4, 8 and 20 give strokes 0-8 and 20-20.
    std::size_t j = i;
    while (j + 1 < dots.size() && dots[j + 1].x == dots[i].x && dots[j + 1].y - dots[j].y <= StrokeMergeGapUnits) ++j;
    strokes.push_back({dots[i], dots[j]});
    i = j + 1;
  }
  return strokes;
}

}  // namespace paycalc
