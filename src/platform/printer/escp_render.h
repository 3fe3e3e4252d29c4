// Pictures of printed pages: each dot drawn round, in ink on white paper, as a PDF
// page (vector dots, A4) or a PNG (a raster at a chosen resolution).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/printer/escp_page.h"

namespace paycalc {

// Diameter of one pin's dot on the paper, in page units (about 0.2 mm).
inline constexpr double EscpDotDiameterUnits = 5.6;
inline constexpr int DefaultPngDpi = 360;

// Each returns the file's bytes, or nothing when the picture could not be made.
std::vector<std::uint8_t> RenderPagePdf(const EscpPage& page);
std::vector<std::uint8_t> RenderPagePng(const EscpPage& page, int dpi = DefaultPngDpi);

}  // namespace paycalc
