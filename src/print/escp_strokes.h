// A printed page's dots as pen strokes: each run of touching dots in one pin
// column becomes one round-capped stroke from its first to its last dot (a lone
// dot is a stroke of length zero). Drawn with a pen as wide as a dot they look the
// same as the dots and cost far less. The browser's pictures of a page draw these
// (the page's canvas and its PDF), where there is no compressor for the raster.
#pragma once

#include <vector>

#include "print/escp_page.h"

namespace paycalc {

struct DotStroke {
  EscpDot from;
  EscpDot to;
};

// Dots of one pin column closer than this overlap, so they join one stroke.
inline constexpr int StrokeMergeGapUnits = EscpUnitsPerInch / 180;

// The strokes, column by column from left to right; repeated dots count once.
std::vector<DotStroke> PageStrokes(const EscpPage& page);

}  // namespace paycalc
