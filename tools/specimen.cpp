// Renders the program font for review:
//   specimen [OUTDIR]              writes OUTDIR/font-specimen.png and OUTDIR/font-sample.png
//                                  (OUTDIR defaults to docs)
//   specimen --groups FILE [LABEL] writes the letters that are easily mistaken for each
//                                  other, group by group at 4x, 2x and actual size, under
//                                  LABEL; built once with each font, two such sheets one
//                                  above the other show a redrawing before and after
//
// The specimen shows every glyph at 8x over its cell (the previous cell for a mark),
// with its code, class and pixel count written in the font itself. The sample sheet
// sets real words, with stacked marks, through DrawText at 3x and at actual size.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/short_text.h"
#include "display/text.h"
#include "font/glyph_table.h"
#include "font/program_text.h"
#include "platform/headless/headless_host.h"
#include "platform/platform.h"

namespace paycalc {
namespace {

// The area a glyph may use around its origin: columns -5..8, rows -9..17.
constexpr int AreaLeft = -5, AreaRight = 8, AreaTop = -9, AreaBottom = 17;
constexpr int AreaColumns = AreaRight - AreaLeft + 1;
constexpr int AreaRows = AreaBottom - AreaTop + 1;
constexpr int GlyphScale = 8;
constexpr int LabelScale = 2;

struct Rgb {
  double r, g, b;
};
constexpr Rgb Paper{1, 1, 1};
constexpr Rgb CellShade{0.90, 0.92, 0.96};
constexpr Rgb BodyShade{0.82, 0.87, 0.95};
constexpr Rgb BaselineShade{0.70, 0.78, 0.92};
constexpr Rgb GridLine{0.80, 0.80, 0.80};
constexpr Rgb Ink{0.05, 0.05, 0.10};
constexpr Rgb LabelInk{0.55, 0.10, 0.10};

void Fill(cairo_t* cr, Rgb c, double x, double y, double w, double h) {
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

// Paints into a clean screen and copies the lit pixels out, relative to (ox, oy).
struct InkPixel {
  int x, y;
};
std::vector<InkPixel> InkOf(auto&& paint, int width, int height, int ox, int oy) {
  Screen().Reset(width, height);
  Screen().SetDrawColour(15);
  paint();
  std::vector<InkPixel> ink;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (Screen().GetPixel(x, y) != 0) ink.push_back({x - ox, y - oy});
  return ink;
}

// Text in the program font, set by DrawText, drawn scaled with its cell's top-left
// corner at (x, y). Returns the width used.
double DrawLabel(cairo_t* cr, const ShortText& text, double x, double y, int scale, Rgb colour) {
  constexpr int Margin = 16;  // room for marks above and below the line
  const int width = 8 * static_cast<int>(text.size()) + 2 * Margin;
  const auto ink = InkOf([&] { DrawText(Margin, Margin, text); }, width, 14 + 2 * Margin, Margin, Margin);
  for (const auto& p : ink) Fill(cr, colour, x + p.x * scale, y + p.y * scale, scale, scale);
  return 8.0 * Cells(text) * scale;
}

const char* ClassName(GlyphClass c) {
  switch (c) {
    case GlyphClass::Advancing: return "advancing";
    case GlyphClass::Mark: return "mark";
    case GlyphClass::StackableMark: return "stackable";
    case GlyphClass::NoGlyph: return "none";
  }
  return "";
}

int WriteSpecimen(const std::string& path) {
  std::vector<int> codes;
  for (int c = 0; c < 256; ++c)
    if (ClassOf(static_cast<std::uint8_t>(c)) != GlyphClass::NoGlyph) codes.push_back(c);

  constexpr int Columns = 12;
  constexpr int TileWidth = AreaColumns * GlyphScale + 56;  // room for "stackable" at 2x
  constexpr int LabelHeight = 3 * 16 * LabelScale / 2 + 12;
  constexpr int TileHeight = AreaRows * GlyphScale + LabelHeight + 16;
  const int rows = (static_cast<int>(codes.size()) + Columns - 1) / Columns;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Columns * TileWidth, rows * TileHeight + 8);
  cairo_t* cr = cairo_create(surface);
  Fill(cr, Paper, 0, 0, Columns * TileWidth, rows * TileHeight + 8);

  for (std::size_t i = 0; i < codes.size(); ++i) {
    const auto code = static_cast<std::uint8_t>(codes[i]);
    const double tx = static_cast<double>(i % Columns) * TileWidth + 12;
    const double ty = static_cast<double>(i / Columns) * TileHeight + 8;
    // Origin of the cell (for a mark: of the previous cell) inside the tile.
    const double ox = tx - AreaLeft * GlyphScale, oy = ty - AreaTop * GlyphScale;
    const double s = GlyphScale;
    Fill(cr, CellShade, ox, oy, 8 * s, 14 * s);
    Fill(cr, BodyShade, ox, oy + 3 * s, 8 * s, 9 * s);
    Fill(cr, BaselineShade, ox, oy + 11 * s, 8 * s, s);
    cairo_set_source_rgb(cr, GridLine.r, GridLine.g, GridLine.b);
    cairo_set_line_width(cr, 1);
    for (int cx = 0; cx <= AreaColumns; ++cx) {
      cairo_move_to(cr, tx + cx * s + 0.5, ty);
      cairo_line_to(cr, tx + cx * s + 0.5, ty + AreaRows * s);
    }
    for (int cy = 0; cy <= AreaRows; ++cy) {
      cairo_move_to(cr, tx, ty + cy * s + 0.5);
      cairo_line_to(cr, tx + AreaColumns * s, ty + cy * s + 0.5);
    }
    cairo_stroke(cr);

    const int margin = 16;
    const auto ink = InkOf([&] { PaintGlyph(code, margin, margin); }, 8 + 2 * margin, 14 + 2 * margin, margin, margin);
    for (const auto& p : ink) Fill(cr, Ink, ox + p.x * s + 1, oy + p.y * s + 1, s - 1, s - 1);

    const double ly = ty + AreaRows * s + 6;
    DrawLabel(cr, AsciiText(std::to_string(code)), tx, ly, LabelScale, LabelInk);
    DrawLabel(cr, AsciiText(ClassName(ClassOf(code))), tx, ly + 16 * LabelScale / 2 + 6, LabelScale / 2 + 1, LabelInk);
    DrawLabel(cr, AsciiText(std::to_string(ink.size()) + " px"), tx, ly + 2 * (16 * LabelScale / 2 + 6),
              LabelScale / 2 + 1, LabelInk);
  }
  cairo_destroy(cr);
  const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  return status == CAIRO_STATUS_SUCCESS ? 0 : 1;
}

// Words and names with stacked marks, below marks, SARA AM and the extra glyphs.
const ShortText SampleLines[] = {
    Caption<"น้ำ ที่ ทั้ง ศักดิ์ พันธุ์ เก็บ">,
    Caption<"ข้อความ ผู้ใหญ่ ปี่ ป้า ฟื้น ฝั่ง">,
    Caption<"สมชาย ใจดี  สมหญิง รักไทย">,
    Caption<"ภาษีเงินได้บุคคลธรรมดา">,
    Caption<"เงินเดือน ค่าครองชีพ ลดหย่อน">,
    Caption<"กรุงเทพมหานคร ฯลฯ">,
    Caption<"ญาติ ฎีกา ปฏิทิน ฐาน ฤดู">,
    Caption<"แม่น้ำ โต๊ะ ไม้ ใหม่ ฆ่า ฌาน">,
    Caption<"ณ วัน ฑูต เฒ่า ฬ ษ ฮ">,
    Caption<"๑๒๓๔๕๖๗๘๙๐ ฿ ๅ ๆ ฯ ะ">,
    Caption<"พ.ศ. 2544  1,234.50">,
    Caption<"The quick brown fox jumps over">,
    Caption<"the lazy dog? {[(<@#$%&*>)]}">,
};

int WriteSample(const std::string& path) {
  constexpr int Scale = 3;
  constexpr int LineHeight = 30 * Scale;
  constexpr int Width = 34 * 8 * Scale + 64;
  const int count = static_cast<int>(std::size(SampleLines));
  const int actualTop = count * LineHeight + 40;
  const int height = actualTop + count * 30 + 24;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, height);
  cairo_t* cr = cairo_create(surface);
  Fill(cr, Paper, 0, 0, Width, height);
  for (int i = 0; i < count; ++i) {
    const double y = 12 + i * LineHeight + 9 * Scale;
    Fill(cr, CellShade, 24, y + 3 * Scale, Width - 48, 9 * Scale);
    DrawLabel(cr, SampleLines[i], 32, y, Scale, Ink);
  }
  for (int i = 0; i < count; ++i) DrawLabel(cr, SampleLines[i], 32, actualTop + i * 30, 1, Ink);
  cairo_destroy(cr);
  const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  return status == CAIRO_STATUS_SUCCESS ? 0 : 1;
}

// Letters and marks a reader could take for one another, one group a line, and the
// words in which they were misread.
const ShortText ConfusableGroups[] = {
    Caption<"ภ ถ ฤ ฦ  ก ค  ด ต ค ศ">,     Caption<"ล ด ส  ซ ช ข ย  บ ม">, Caption<"ผ น พ  ฑ ท ห  ฎ ฏ ฐ ญ">,
    Caption<"ป่ ป้ ป๊ ป๋  ปี่ ปี้ ปั๊ ฟื้น ฬ่">,       Caption<"๔ ๕ ๙  ๑ ๓ ๗ ๘">,      Caption<"ภาษี ผลการ ล่าสุด บุคคล หลัก">,
    Caption<"สมรส ป่า ป้อน คำนวณ เงินเดือน">,
};

int WriteGroups(const std::string& path, const std::string& label) {
  int cells = 0;
  for (const ShortText& group : ConfusableGroups) cells = std::max(cells, Cells(group));
  const int width = cells * 8 * (4 + 2 + 1) + 4 * 24;
  constexpr int LineHeight = 30 * 4;
  const int count = static_cast<int>(std::size(ConfusableGroups));
  const int height = 48 + count * LineHeight;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  Fill(cr, Paper, 0, 0, width, height);
  DrawLabel(cr, AsciiText(label), 24, 8, 2, LabelInk);
  for (int i = 0; i < count; ++i) {
    const double y = 48 + i * LineHeight + 9 * 4;
    double x = 24;
    for (int scale : {4, 2, 1}) {
      DrawLabel(cr, ConfusableGroups[i], x, y + (4 - scale) * 7, scale, Ink);
      x += cells * 8 * scale + 24;
    }
  }
  cairo_destroy(cr);
  const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  return status == CAIRO_STATUS_SUCCESS ? 0 : 1;
}

}  // namespace
}  // namespace paycalc

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  const bool groups = first == "--groups" && (argc == 3 || argc == 4);
  if (first == "--help" || first == "-h" || (!groups && (argc > 2 || first.rfind('-', 0) == 0))) {
    std::fprintf(first == "--help" || first == "-h" ? stdout : stderr,
                 "usage: specimen [OUTDIR]\n"
                 "       specimen --groups FILE [LABEL]\n"
                 "\n"
                 "Renders the program font for review: OUTDIR/font-specimen.png, every glyph at 8x\n"
                 "with its code, class and pixel count, and OUTDIR/font-sample.png, real words at\n"
                 "3x and at actual size (OUTDIR defaults to docs). --groups writes FILE, the\n"
                 "letters easily mistaken for each other group by group, under LABEL.\n");
    return first == "--help" || first == "-h" ? 0 : 2;
  }
  paycalc::HeadlessHost host;
  paycalc::InstallHost(&host);
  if (argc > 2 && std::string(argv[1]) == "--groups") {
    const int failed = paycalc::WriteGroups(argv[2], argc > 3 ? argv[3] : "");
    if (failed) std::fprintf(stderr, "specimen: cannot write %s\n", argv[2]);
    return failed;
  }
  const std::string dir = argc > 1 ? argv[1] : "docs";
  int failed = paycalc::WriteSpecimen(dir + "/font-specimen.png");
  failed |= paycalc::WriteSample(dir + "/font-sample.png");
  if (failed) std::fprintf(stderr, "specimen: cannot write the pictures in %s\n", dir.c_str());
  return failed;
}
