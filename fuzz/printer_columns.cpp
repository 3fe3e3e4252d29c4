// Any byte stream, cut anywhere, must give a listener the columns of exactly the
// dots the page gets, and encode as a PDF page without fault.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "print/escp_page.h"
#include "print/pages_pdf.h"

namespace {

using paycalc::EscpColumns;
using paycalc::EscpDot;

// Turns each reported run of columns back into single dots, so the listener's view can be compared
// with the page's own list. Only the first page counts: after the first eject, further columns are
// dropped.
struct Drawn final : paycalc::EscpColumnListener {
  std::vector<EscpDot> dots;
  bool ejected = false;
  void Columns(const EscpColumns& c) override {
    if (ejected) return;
    for (std::size_t i = 0; i < c.bytes.size(); ++i) {
      // Bytes run column by column, top byte first: with 3 bytes a column, byte 7 is row 1 of
      // column 2, and its pin 2 lies 10 pin pitches below c.y.
      const long x = c.x + static_cast<long>(i) / c.bytesPerColumn * c.step;
      const long row = static_cast<long>(i) % c.bytesPerColumn;
      for (int pin = 0; pin < 8; ++pin) {
        const long y = c.y + (row * 8 + pin) * c.pinPitch;
        if ((c.bytes[i] & (0x80 >> pin)) && x >= 0 && x < paycalc::A4WidthUnits && y >= 0 && y < paycalc::A4HeightUnits)
          dots.push_back({static_cast<int>(x), static_cast<int>(y)});
      }
    }
  }
  void PageEjected() override { ejected = true; }
};

bool Before(const EscpDot& a, const EscpDot& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  paycalc::EscpInterpreter whole;
  whole.Feed(data, size);
  whole.Eject();
  // at(0) throws if no page was ejected, so even an empty stream must yield one.
  std::vector<EscpDot> expected = whole.TakeEjected().at(0).dots;

  Drawn drawn;
  paycalc::EscpInterpreter cut;
  cut.ReportColumns(&drawn);
  // The modulus size + 1 lets either piece be empty: 4 bytes starting with 9 are cut at 4.
  const std::size_t at = size > 0 ? data[0] % (size + 1) : 0;
  cut.Feed(data, at);
  cut.Feed(data + at, size - at);
  // Sorting removes differences in drawing order but keeps repeats, so a dot struck twice must
  // appear twice in both lists.
  std::sort(expected.begin(), expected.end(), Before);
  std::sort(drawn.dots.begin(), drawn.dots.end(), Before);
  if (expected != drawn.dots) std::abort();

  paycalc::PdfPageContent page;
  paycalc::EncodePdfPage({data, size}, page);
  if (page.deflated.empty()) std::abort();
  return 0;
}
