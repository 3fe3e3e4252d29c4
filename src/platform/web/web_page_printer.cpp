#include "platform/web/web_page_printer.h"

#include "platform/escp_render.h"
#include "platform/escp_strokes.h"
#include "platform/stroke_pdf.h"
#include "platform/web/web_page.h"

namespace paycalc {

int WebPagePrinter::Write(const std::uint8_t* bytes, std::size_t count) {
  stream_.insert(stream_.end(), bytes, bytes + count);
  paper_.Feed(bytes, count);
  for (const EscpPage& page : paper_.TakeEjected()) {
    const std::size_t length = page.streamEnd - streamStart_;
    std::vector<std::int32_t> strokes;
    for (const DotStroke& stroke : PageStrokes(page)) {
      strokes.insert(strokes.end(), {stroke.from.x, stroke.from.y, stroke.to.x, stroke.to.y});
    }
    const std::vector<std::uint8_t> pdf = RenderStrokePdf(page);
    paycalc_web_page(strokes.data(), static_cast<int>(strokes.size() / 4), page.widthUnits, page.heightUnits,
                     EscpDotDiameterUnits, pdf.data(), static_cast<int>(pdf.size()), stream_.data(),
                     static_cast<int>(length));
    stream_.erase(stream_.begin(), stream_.begin() + static_cast<std::ptrdiff_t>(length));
    streamStart_ = page.streamEnd;
  }
  return 0;
}

}  // namespace paycalc
