#include "platform/printer/escp_render.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace paycalc {
namespace {

constexpr double InkRed = 0.10, InkGreen = 0.10, InkBlue = 0.14;
// Dots of one pin column closer than this overlap; drawn as one stroke they look
// the same and cost far less.
constexpr int MergeGapUnits = EscpUnitsPerInch / 180;

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// Draws the page onto cr, whose user space is in page units. On a grey (alpha
// only) surface the paper is full and each dot clears it: black ink, white paper.
void DrawDots(cairo_t* cr, const EscpPage& page, bool grey) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  std::vector<EscpDot> dots = page.dots;
  std::sort(dots.begin(), dots.end(),
            [](const EscpDot& a, const EscpDot& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  dots.erase(std::unique(dots.begin(), dots.end()), dots.end());

  if (grey) {
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  } else {
    cairo_set_source_rgb(cr, InkRed, InkGreen, InkBlue);
  }
  cairo_set_line_width(cr, EscpDotDiameterUnits);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // A round-capped segment from the first to the last dot of each run of touching
  // dots in one column; a lone dot is a segment of length zero.
  for (std::size_t i = 0; i < dots.size();) {
    std::size_t j = i;
    while (j + 1 < dots.size() && dots[j + 1].x == dots[i].x && dots[j + 1].y - dots[j].y <= MergeGapUnits) ++j;
    cairo_move_to(cr, dots[i].x, dots[i].y);
    cairo_line_to(cr, dots[j].x, dots[j].y);
    i = j + 1;
  }
  cairo_stroke(cr);
}

}  // namespace

std::vector<std::uint8_t> RenderPagePdf(const EscpPage& page) {
  std::vector<std::uint8_t> out;
  const double pointsPerUnit = 72.0 / EscpUnitsPerInch;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      AppendBytes, &out, page.widthUnits * pointsPerUnit, page.heightUnits * pointsPerUnit);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, pointsPerUnit, pointsPerUnit);
  DrawDots(cr, page, false);
  cairo_show_page(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!ok) out.clear();
  return out;
}

std::vector<std::uint8_t> RenderPagePng(const EscpPage& page, int dpi) {
  std::vector<std::uint8_t> out;
  const double pixelsPerUnit = static_cast<double>(dpi) / EscpUnitsPerInch;
  const int width = static_cast<int>(std::ceil(page.widthUnits * pixelsPerUnit));
  const int height = static_cast<int>(std::ceil(page.heightUnits * pixelsPerUnit));
  // A grey picture: a third of the memory of colour, and three times faster to
  // compress.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, pixelsPerUnit, pixelsPerUnit);
  DrawDots(cr, page, true);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_write_to_png_stream(surface, AppendBytes, &out) != CAIRO_STATUS_SUCCESS)
    out.clear();
  cairo_surface_destroy(surface);
  return out;
}

}  // namespace paycalc
