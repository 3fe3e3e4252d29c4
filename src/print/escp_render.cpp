#include "print/escp_render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "print/png_encode.h"

namespace paycalc {
namespace {

constexpr std::uint32_t InkColour = 0x1A1A24;
constexpr std::uint32_t PaperColour = 0xFFFFFF;
constexpr double MetresPerInch = 0.0254;

struct PixelOffset {
  int dx;
  int dy;
};

// The pixels a dot inks, relative to the pixel under its centre: those whose centre
// lies within its radius, and at least that pixel, so that no dot is lost at a low
// resolution. `fx` and `fy` place the dot's centre within its pixel (0 to 1).
std::vector<PixelOffset> DotStencil(double fx, double fy, double radius) {
  std::vector<PixelOffset> offsets{{0, 0}};
  const int reach = static_cast<int>(std::ceil(radius)) + 1;
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      const double ex = dx + 0.5 - fx, ey = dy + 0.5 - fy;
      if ((dx != 0 || dy != 0) && ex * ex + ey * ey <= radius * radius) offsets.push_back({dx, dy});
    }
  return offsets;
}

void Append(std::vector<std::uint8_t>& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
}

std::string Printf(const char* format, auto... values) {
  char text[256];
  const int n = std::snprintf(text, sizeof text, format, values...);
  return std::string(text, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof text) - 1)));
}

}  // namespace

PageRaster RasterisePage(const EscpPage& page, int dpi) {
  PageRaster raster;
  raster.dpi = dpi;
  raster.pageWidthUnits = page.widthUnits;
  raster.pageHeightUnits = page.heightUnits;
  const double pixelsPerUnit = static_cast<double>(dpi) / EscpUnitsPerInch;
  raster.width = static_cast<int>(std::ceil(page.widthUnits * pixelsPerUnit));
  raster.height = static_cast<int>(std::ceil(page.heightUnits * pixelsPerUnit));
  if (dpi <= 0 || raster.width <= 0 || raster.height <= 0) return raster;
  // Paper everywhere (bits of 1), each row after its filter byte "none".
  const std::size_t stride = 1 + (static_cast<std::size_t>(raster.width) + 7) / 8;
  std::vector<std::uint8_t> rows(stride * static_cast<std::size_t>(raster.height), 0xFF);
  for (std::size_t y = 0; y < static_cast<std::size_t>(raster.height); ++y) rows[y * stride] = 0;
  const double radius = EscpDotDiameterUnits / 2 * pixelsPerUnit;
  // A dot's place within its pixel is one of at most 720 x 720 (at 360 dpi, 2 x 2),
  // so each shape is worked out once.
  std::map<std::pair<long, long>, std::vector<PixelOffset>> stencils;
  for (const EscpDot& dot : page.dots) {
    const long sx = static_cast<long>(dot.x) * dpi, sy = static_cast<long>(dot.y) * dpi;
    const long px = sx / EscpUnitsPerInch, py = sy / EscpUnitsPerInch;  // dots lie on the paper: not negative
    const std::pair<long, long> phase{sx % EscpUnitsPerInch, sy % EscpUnitsPerInch};
    auto stencil = stencils.find(phase);
    if (stencil == stencils.end()) {
      stencil = stencils
                    .emplace(phase, DotStencil(static_cast<double>(phase.first) / EscpUnitsPerInch,
                                               static_cast<double>(phase.second) / EscpUnitsPerInch, radius))
                    .first;
    }
    for (const PixelOffset& offset : stencil->second) {
      const long x = px + offset.dx, y = py + offset.dy;
      if (x < 0 || y < 0 || x >= raster.width || y >= raster.height) continue;
      rows[static_cast<std::size_t>(y) * stride + 1 + static_cast<std::size_t>(x / 8)] &=
          static_cast<std::uint8_t>(~(0x80u >> (x % 8)));
    }
  }
  // The fastest level: a page is mostly paper, and level 6 took three times as long
  // for files half the size (20 KB instead of 37 KB).
  raster.deflatedRows = DeflateRows(rows, 1);
  return raster;
}

std::vector<std::uint8_t> EncodePagePng(const PageRaster& raster) {
  if (raster.deflatedRows.empty()) return {};
  const auto perMetre = static_cast<std::uint32_t>(std::lround(raster.dpi / MetresPerInch));
  return EncodePng({raster.width, raster.height, 1, {InkColour, PaperColour}, raster.deflatedRows, perMetre});
}

std::vector<std::uint8_t> EncodePagePdf(const PageRaster& raster) {
  if (raster.deflatedRows.empty()) return {};
  // A4 in points; the raster's last pixels may reach a little past the paper.
  const double pageWidth = raster.pageWidthUnits * 72.0 / EscpUnitsPerInch;
  const double pageHeight = raster.pageHeightUnits * 72.0 / EscpUnitsPerInch;
  const double imageWidth = raster.width * 72.0 / raster.dpi;
  const double imageHeight = raster.height * 72.0 / raster.dpi;
  const std::string content =
      Printf("q %.4f 0 0 %.4f 0 %.4f cm /Page Do Q\n", imageWidth, imageHeight, pageHeight - imageHeight);

  std::vector<std::uint8_t> pdf;
  std::vector<std::size_t> offsets;
  const auto object = [&](const std::string& text) {
    offsets.push_back(pdf.size());
    Append(pdf, Printf("%zu 0 obj\n", offsets.size()));
    Append(pdf, text);
  };
  Append(pdf, "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  object("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
  object("<< /Type /Pages /Kids [ 3 0 R ] /Count 1 >>\nendobj\n");
  object(
      Printf("<< /Type /Page /Parent 2 0 R /MediaBox [ 0 0 %.1f %.1f ] /Resources << /XObject << /Page 5 0 R >> >> "
             "/Contents 4 0 R >>\nendobj\n",
             pageWidth, pageHeight));
  object(Printf("<< /Length %zu >>\nstream\n", content.size()) + content + "endstream\nendobj\n");
  // The PNG's own rows: their filter bytes are what the PNG predictors read.
  object(
      Printf("<< /Type /XObject /Subtype /Image /Width %d /Height %d /BitsPerComponent 1 "
             "/ColorSpace [ /Indexed /DeviceRGB 1 <%06X%06X> ] /Filter /FlateDecode "
             "/DecodeParms << /Predictor 15 /Colors 1 /BitsPerComponent 1 /Columns %d >> /Length %zu >>\nstream\n",
             raster.width, raster.height, InkColour, PaperColour, raster.width, raster.deflatedRows.size()));
  pdf.insert(pdf.end(), raster.deflatedRows.begin(), raster.deflatedRows.end());
  Append(pdf, "\nendstream\nendobj\n");
  const std::size_t xref = pdf.size();
  Append(pdf, Printf("xref\n0 %zu\n0000000000 65535 f \n", offsets.size() + 1));
  for (std::size_t offset : offsets) Append(pdf, Printf("%010zu 00000 n \n", offset));
  Append(pdf, Printf("trailer\n<< /Size %zu /Root 1 0 R >>\nstartxref\n%zu\n%%%%EOF\n", offsets.size() + 1, xref));
  return pdf;
}

std::vector<std::uint8_t> RenderPagePdf(const EscpPage& page) { return EncodePagePdf(RasterisePage(page)); }

std::vector<std::uint8_t> RenderPagePng(const EscpPage& page, int dpi) {
  return EncodePagePng(RasterisePage(page, dpi));
}

}  // namespace paycalc
