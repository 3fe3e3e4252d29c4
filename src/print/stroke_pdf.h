// A printed page as a one-page PDF written without a graphics library: the page's
// pen strokes (escp_strokes.h) as round-capped lines in the ink colour, on a page
// of the paper's size, uncompressed. For hosts that have no zlib (the browser).
#pragma once

#include <cstdint>
#include <vector>

#include "print/escp_page.h"

namespace paycalc {

std::vector<std::uint8_t> RenderStrokePdf(const EscpPage& page);

}  // namespace paycalc
