/*
 * Turns an ejected page into pen strokes and a PDF, and passes both to the browser page together
 * with the raw printer stream.
 */
#include "platform/web/web_page_printer.h"

#include <vector>

#include "platform/web/web_page.h"
#include "print/escp_render.h"
#include "print/escp_strokes.h"
#include "print/stroke_pdf.h"

namespace paycalc {

int WebPagePrinter::KeepPage(const EscpPage& page, std::span<const std::uint8_t> stream) {
  std::vector<std::int32_t> strokes;
  for (const DotStroke& stroke : PageStrokes(page)) {
    strokes.insert(strokes.end(), {stroke.from.x, stroke.from.y, stroke.to.x, stroke.to.y});
  }
  const std::vector<std::uint8_t> pdf = RenderStrokePdf(page);
  // The count is of strokes, not numbers: 12 values make 3 strokes. The vectors are freed when
  // this method returns.
  paycalc_web_page(strokes.data(), static_cast<int>(strokes.size() / 4), page.widthUnits, page.heightUnits,
                   EscpDotDiameterUnits, pdf.data(), static_cast<int>(pdf.size()), stream.data(),
                   static_cast<int>(stream.size()));
  return 0;
}

}  // namespace paycalc
