// Pictures of printed pages: each pin's dot inked round on white paper, in a 1-bit
// raster drawn straight from the dots, kept as a PNG (with its resolution) and as
// a one-page A4 PDF that carries the same compressed rows.
#pragma once

#include <cstdint>
#include <vector>

#include "print/escp_page.h"

namespace paycalc {

// Diameter of one pin's dot on the paper, in page units (about 0.2 mm).
inline constexpr double EscpDotDiameterUnits = 5.6;
inline constexpr int DefaultPngDpi = 360;

// The page as 1-bit rows (index 0 ink, 1 paper), each with its PNG filter byte,
// deflated.
struct PageRaster {
  int width = 0;  // pixels
  int height = 0;
  int dpi = 0;
  int pageWidthUnits = 0;
  int pageHeightUnits = 0;
  std::vector<std::uint8_t> deflatedRows;  // empty when it could not be made
};
PageRaster RasterisePage(const EscpPage& page, int dpi = DefaultPngDpi);

// Each returns the file's bytes, or nothing when the picture could not be made.
std::vector<std::uint8_t> EncodePagePng(const PageRaster& raster);
std::vector<std::uint8_t> EncodePagePdf(const PageRaster& raster);
std::vector<std::uint8_t> RenderPagePdf(const EscpPage& page);
std::vector<std::uint8_t> RenderPagePng(const EscpPage& page, int dpi = DefaultPngDpi);

}  // namespace paycalc
