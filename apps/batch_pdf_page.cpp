#include "batch_pdf_page.h"

#include <cstring>

#include "font/glyph_table.h"
#include "font/unicode_text.h"
#include "print/escp_page.h"

namespace paycalc {
namespace {

// The screen as the tax sheet's hardcopy prints it: a pixel is 8 page units each
// way (a column at 90 dots an inch, two dots at 180), a glyph's cell 8 by 16 pixels.
constexpr int UnitsPerPixel = 8;
constexpr int CellWidth = 8;
constexpr int CellHeight = 16;

struct UnitPoint {
  int x;
  int y;
};
// Where the screen's top-left pixel lands: after the hardcopy's first feed (ESC J
// 180) and under its left margin (ESC l 2).
const UnitPoint& ScreenOrigin() {
  static const UnitPoint origin = [] {
    EscpInterpreter paper;
    paper.Feed(
        std::span<const std::uint8_t>(std::initializer_list<std::uint8_t>{27, 'J', 180, 27, 'U', 1, 27, 'l', 2}));
    return UnitPoint{paper.HeadX(), paper.HeadY()};
  }();
  return origin;
}

// The paper's size, carried before the page's compressed content.
struct PaperSize {
  int width;
  int height;
};

}  // namespace

const PdfTextCodes& BatchPageTextCodes() {
  static const PdfTextCodes codes = [] {
    PdfTextCodes table;
    for (int code = 0; code < 256; ++code) {
      const auto byte = static_cast<std::uint8_t>(code);
      if (ClassOf(byte) == GlyphClass::NoGlyph) continue;
      AppendCodesAsUnicode(table.unicode[byte], {&byte, 1});
      table.advancing[byte] = ClassOf(byte) == GlyphClass::Advancing;
    }
    return table;
  }();
  return codes;
}

void EncodeBatchPdfPage(std::span<const std::uint8_t> page, std::span<const PrintedGlyph> text,
                        std::vector<std::uint8_t>& encoded) {
  // Each thread keeps its page's storage from page to page.
  thread_local PdfPageContent content;
  thread_local std::vector<PdfTextGlyph> glyphs;
  glyphs.clear();
  for (const PrintedGlyph& glyph : text)
    glyphs.push_back(
        {ScreenOrigin().x + glyph.x * UnitsPerPixel, ScreenOrigin().y + glyph.y * UnitsPerPixel, glyph.code});
  EncodePdfPage(page, glyphs, BatchPageTextCodes().advancing, {CellWidth * UnitsPerPixel, CellHeight * UnitsPerPixel},
                content);
  const std::size_t start = encoded.size();
  encoded.resize(start + sizeof(PaperSize));
  const PaperSize size{content.widthUnits, content.heightUnits};
  std::memcpy(encoded.data() + start, &size, sizeof size);
  encoded.insert(encoded.end(), content.deflated.begin(), content.deflated.end());
}

bool DecodeBatchPdfPage(std::span<const std::uint8_t> encoded, PdfPageContent& page) {
  PaperSize size{};
  if (encoded.size() < sizeof size) return false;
  std::memcpy(&size, encoded.data(), sizeof size);
  page.widthUnits = size.width;
  page.heightUnits = size.height;
  page.deflated.assign(encoded.begin() + sizeof size, encoded.end());
  return true;
}

}  // namespace paycalc
