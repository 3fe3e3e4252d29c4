#include "print/pages_pdf.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "print/escp_page.h"
#include "print/escp_render.h"
#include "print/escp_strokes.h"
#include "print/page_deflate.h"

namespace paycalc {
namespace {

// Objects: the catalog, the page tree (written last), the resources every page
// shares, one font per pin pitch with its 256 glyph procedures, the text font with
// its ToUnicode map and its two empty glyphs, the pin fonts' ToUnicode map, then
// each page and its contents.
constexpr long CatalogObject = 1;
constexpr long PageTreeObject = 2;
constexpr long ResourcesObject = 3;
constexpr int GlyphCount = 256;

struct PinFont {
  const char* name;
  int pinPitch;
  long fontObject;
  long firstGlyphObject;
};
constexpr PinFont Fonts[] = {{"P24", EscpPinPitch24, 4, 6}, {"P8", EscpPinPitch8, 5, 6 + GlyphCount}};
constexpr long TextFontObject = 6 + 2 * GlyphCount;
constexpr long TextUnicodeObject = TextFontObject + 1;
constexpr long TextCellGlyphObject = TextFontObject + 2;
constexpr long TextMarkGlyphObject = TextFontObject + 3;
// Every code of the pin fonts stands for no text: the dots are a picture, and the
// text layer alone gives a page's words to search and copy.
constexpr long PinUnicodeObject = TextFontObject + 4;
constexpr long FirstPageObject = TextFontObject + 5;
// The text font's advance in glyph units (a thousandth of the font size); the
// horizontal scaling makes it a cell's width on paper.
constexpr int TextCellAdvance = 500;
// The baseline of a run's text, as a share of its cell's height below the top.
constexpr int TextBaselinePercent = 80;
constexpr long PageObject(long page) { return FirstPageObject + 2 * page; }

// A cross-reference entry has ten digits for the offset.
constexpr std::uint64_t LargestOffset = 9'999'999'999ULL;
// Empty columns in a string that make a new string start after them instead.
constexpr long SplitGapColumns = 32;
constexpr unsigned InkColour = 0x1A1A24;  // as the raster pictures of a page

void AppendNumber(std::string& out, long long value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// Tenths, as "595.3": page units are tenths of a point.
void AppendTenths(std::string& out, int units) {
  AppendNumber(out, units / 10);
  out += '.';
  out += static_cast<char>('0' + std::abs(units % 10));
}

const PinFont& FontFor(int pinPitch) { return pinPitch == EscpPinPitch8 ? Fonts[1] : Fonts[0]; }

// Glyph `byte`: its pins (bit 7 the top one, y growing down) as round-capped
// strokes of a dot's width. Pins close enough to touch join one stroke, as on the
// other pictures of a page; a lone pin is a stroke of length zero.
std::string GlyphProcedure(int byte, int pinPitch) {
  char pen[96];
  std::snprintf(pen, sizeof pen, "0 0 d0 %.3f %.3f %.3f RG %.1f w 1 J", (InkColour >> 16) / 255.0,
                ((InkColour >> 8) & 0xFF) / 255.0, (InkColour & 0xFF) / 255.0, EscpDotDiameterUnits);
  std::string text = pen;
  const bool joins = pinPitch <= StrokeMergeGapUnits;
  for (int pin = 0; pin < 8;) {
    if ((byte & (0x80 >> pin)) == 0) {
      ++pin;
      continue;
    }
    int last = pin;
    while (joins && last + 1 < 8 && (byte & (0x80 >> (last + 1))) != 0) ++last;
    text += " 0 ";
    AppendNumber(text, pin * pinPitch);
    text += " m 0 ";
    AppendNumber(text, last * pinPitch);
    text += " l";
    pin = last + 1;
  }
  if (byte != 0) text += " S";
  return text;
}

// Writes a page's content stream as the interpreter reports its image columns:
// each byte row of a command one string of glyphs, the empty columns at its ends
// left out, the dots off the paper masked away.
class PageText final : public EscpColumnListener {
 public:
  PageText(std::string& text, int widthUnits, int heightUnits) : text_(text), width_(widthUnits), height_(heightUnits) {
    text_.clear();
    // User space in page units from the top-left corner, y down.
    text_ += "0.1 0 0 -0.1 0 ";
    AppendTenths(text_, height_);
    text_ += " cm\nBT\n";
  }
  void Finish() { text_ += "ET\n"; }

  void Columns(const EscpColumns& columns) override {
    if (ejected_ || columns.step <= 0) return;
    const long count = static_cast<long>(columns.bytes.size()) / columns.bytesPerColumn;
    // The columns whose x lies on the paper.
    const long begin = columns.x >= 0 ? 0 : (-static_cast<long>(columns.x) + columns.step - 1) / columns.step;
    const long end = columns.x < width_ ? std::min(count, (width_ - 1L - columns.x) / columns.step + 1) : 0;
    for (int row = 0; row < columns.bytesPerColumn; ++row) {
      const long y = columns.y + 8L * row * columns.pinPitch;
      unsigned mask = 0;
      for (int pin = 0; pin < 8; ++pin) {
        const long pinY = y + static_cast<long>(pin) * columns.pinPitch;
        if (pinY >= 0 && pinY < height_) mask |= 0x80u >> pin;
      }
      if (mask == 0) continue;
      const std::uint8_t* const rowBytes = columns.bytes.data() + row;
      const auto stride = static_cast<std::size_t>(columns.bytesPerColumn);
      const auto at = [&](long column) { return rowBytes[static_cast<std::size_t>(column) * stride] & mask; };
      // A long gap of empty columns costs more as glyphs than a new string does.
      for (long column = begin;;) {
        while (column < end && at(column) == 0) ++column;
        if (column == end) break;
        const long first = column;
        long last = column;
        for (long gap = 0; column < end && gap < SplitGapColumns; ++column) {
          if (at(column) != 0) {
            last = column;
            gap = 0;
          } else {
            ++gap;
          }
        }
        StartString(columns, first, y);
        // Written in place: at most two characters a glyph.
        const std::size_t start = text_.size();
        text_.resize(start + 2 * static_cast<std::size_t>(last - first + 1));
        char* out = text_.data() + start;
        for (long c = first; c <= last; ++c) {
          const auto byte = static_cast<char>(at(c));
          if (byte == '(' || byte == ')' || byte == '\\') *out++ = '\\';
          // A bare carriage return in a string would be read as a line feed.
          if (byte == '\r') {
            *out++ = '\\';
            *out++ = 'r';
          } else {
            *out++ = byte;
          }
        }
        text_.resize(static_cast<std::size_t>(out - text_.data()));
        text_ += ")Tj\n";
        column = last + 1;
      }
    }
  }
  void PageEjected() override { ejected_ = true; }

 private:
  // Font, spacing and place of a string of glyphs, up to its opening parenthesis.
  void StartString(const EscpColumns& columns, long firstColumn, long y) {
    const PinFont& font = FontFor(columns.pinPitch);
    if (&font != font_) {
      font_ = &font;
      text_ += '/';
      text_ += font.name;
      text_ += " 1 Tf\n";
    }
    if (columns.step != spacing_) {
      spacing_ = columns.step;
      AppendNumber(text_, spacing_);
      text_ += " Tc\n";
    }
    text_ += "1 0 0 1 ";
    AppendNumber(text_, columns.x + firstColumn * columns.step);
    text_ += ' ';
    AppendNumber(text_, y);
    text_ += " Tm(";
  }

  std::string& text_;
  int width_;
  int height_;
  bool ejected_ = false;
  const PinFont* font_ = nullptr;
  int spacing_ = 0;  // Tc starts at 0 in every content stream
};

void AppendHexCode(std::string& out, std::uint8_t code) {
  constexpr char Hex[] = "0123456789ABCDEF";
  out += Hex[code >> 4];
  out += Hex[code & 15];
}

// The page's text, invisible, as runs of cells each placed where its first glyph
// is: the font's advances carry the rest of the run along the cells.
void AppendText(std::string& text, std::span<const PdfTextGlyph> glyphs, const std::array<bool, 256>& advancing,
                PdfTextCells cells) {
  if (glyphs.empty() || cells.cellHeight <= 0 || cells.cellWidth <= 0) return;
  text += "BT\n/T ";
  AppendNumber(text, cells.cellHeight);
  text += " Tf 3 Tr 0 Tc 0 Tw ";
  AppendNumber(text, static_cast<long long>(cells.cellWidth) * 100000 /
                         (static_cast<long long>(cells.cellHeight) * TextCellAdvance));
  text += " Tz\n";
  bool open = false;
  long nextX = 0;
  long runY = 0;
  for (const PdfTextGlyph& glyph : glyphs) {
    const bool cell = advancing[glyph.code];
    if (!open || (cell && (glyph.x != nextX || glyph.y != runY))) {
      if (open) text += ">Tj\n";
      // y grows down in user space: the text matrix turns the glyphs upright.
      text += "1 0 0 -1 ";
      AppendNumber(text, glyph.x);
      text += ' ';
      AppendNumber(text, glyph.y + static_cast<long>(cells.cellHeight) * TextBaselinePercent / 100);
      text += " Tm<";
      open = true;
      nextX = glyph.x;
      runY = glyph.y;
    }
    AppendHexCode(text, glyph.code);
    if (cell) nextX += cells.cellWidth;
  }
  text += ">Tj\nET\n";
}

}  // namespace

void EncodePdfPage(std::span<const std::uint8_t> stream, PdfPageContent& out) {
  EncodePdfPage(stream, {}, PdfTextCodes::Ascii().advancing, {}, out);
}

void EncodePdfPage(std::span<const std::uint8_t> stream, std::span<const PdfTextGlyph> glyphs,
                   const std::array<bool, 256>& advancing, PdfTextCells cells, PdfPageContent& out) {
  thread_local std::string text;
  EscpInterpreter paper;
  out.widthUnits = paper.Current().widthUnits;
  out.heightUnits = paper.Current().heightUnits;
  PageText page(text, out.widthUnits, out.heightUnits);
  paper.ReportColumns(&page);
  paper.Feed(stream);
  page.Finish();
  AppendText(text, glyphs, advancing, cells);
  if (!DeflatePageContent(text, out.deflated)) out.deflated.clear();
}

PdfTextCodes PdfTextCodes::Ascii() {
  PdfTextCodes codes;
  for (int code = 32; code <= 126; ++code) {
    codes.unicode[static_cast<std::size_t>(code)] = std::string(1, static_cast<char>(code));
    codes.advancing[static_cast<std::size_t>(code)] = true;
  }
  return codes;
}

PdfPagesWriter::PdfPagesWriter(ByteSink put, PdfTextCodes codes) : put_(std::move(put)), codes_(std::move(codes)) {}

int PdfPagesWriter::Fail(int error) {
  if (error_ == 0) error_ = error;
  return error_;
}

int PdfPagesWriter::Put(std::span<const std::uint8_t> bytes) {
  if (error_ != 0) return error_;
  offset_ += bytes.size();
  if (const int error = put_(bytes); error != 0) return Fail(error);
  return 0;
}

int PdfPagesWriter::Put(const std::string& text) {
  return Put({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void PdfPagesWriter::StartObject(long number) {
  const auto index = static_cast<std::size_t>(number - 1);
  if (objectAt_.size() <= index) objectAt_.resize(index + 1);
  objectAt_[index] = offset_;
  std::string text;
  AppendNumber(text, number);
  text += " 0 obj\n";
  Put(text);
}

int PdfPagesWriter::Start() {
  Put(std::string("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"));
  StartObject(CatalogObject);
  Put(std::string("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"));
  StartObject(ResourcesObject);
  std::string resources = "<< /Font << /P24 4 0 R /P8 5 0 R /T ";
  AppendNumber(resources, TextFontObject);
  resources += " 0 R >> >>\nendobj\n";
  Put(resources);
  for (const PinFont& font : Fonts) {
    StartObject(font.fontObject);
    std::string text = "<< /Type /Font /Subtype /Type3 /FontBBox [-3 -3 3 ";
    AppendNumber(text, 7 * font.pinPitch + 3);
    text += "] /FontMatrix [1 0 0 1 0 0] /FirstChar 0 /LastChar 255 /Widths [";
    for (int glyph = 0; glyph < GlyphCount; ++glyph) text += glyph == 0 ? "0" : " 0";
    text += "]\n/Encoding << /Type /Encoding /Differences [0";
    for (int glyph = 0; glyph < GlyphCount; ++glyph) {
      text += " /b";
      AppendNumber(text, glyph);
    }
    text += "] >>\n/CharProcs <<";
    for (int glyph = 0; glyph < GlyphCount; ++glyph) {
      text += " /b";
      AppendNumber(text, glyph);
      text += ' ';
      AppendNumber(text, font.firstGlyphObject + glyph);
      text += " 0 R";
    }
    text += " >> /ToUnicode ";
    AppendNumber(text, PinUnicodeObject);
    text += " 0 R >>\nendobj\n";
    Put(text);
  }
  for (const PinFont& font : Fonts) {
    for (int glyph = 0; glyph < GlyphCount; ++glyph) {
      StartObject(font.firstGlyphObject + glyph);
      const std::string procedure = GlyphProcedure(glyph, font.pinPitch);
      std::string text = "<< /Length ";
      AppendNumber(text, static_cast<long long>(procedure.size()));
      text += " >>\nstream\n" + procedure + "\nendstream\nendobj\n";
      Put(text);
    }
  }
  WriteTextFont();
  // Each code to an empty text, so that a reader takes no letter from a dot glyph's name.
  std::vector<std::string> nothing;
  for (int code = 0; code < GlyphCount; ++code) {
    std::string entry = "<";
    AppendHexCode(entry, static_cast<std::uint8_t>(code));
    entry += "> <>\n";
    nothing.push_back(std::move(entry));
  }
  WriteUnicodeMap(PinUnicodeObject, "PaycalcDots", nothing);
  return error_;
}

namespace {

// UTF-8 to the UTF-16 hex of a ToUnicode map; false for text that is not UTF-8.
bool AppendUtf16Hex(std::string& out, const std::string& utf8) {
  constexpr char Hex[] = "0123456789ABCDEF";
  const auto unit = [&](unsigned value) {
    for (int shift = 12; shift >= 0; shift -= 4) out += Hex[(value >> shift) & 15];
  };
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    int extra = lead < 0x80             ? 0
                : (lead & 0xE0) == 0xC0 ? 1
                : (lead & 0xF0) == 0xE0 ? 2
                : (lead & 0xF8) == 0xF0 ? 3
                                        : -1;
    if (extra < 0 || utf8.size() - at <= static_cast<std::size_t>(extra)) return false;
    unsigned value = extra == 0 ? lead : lead & (0x3Fu >> extra);
    for (int i = 1; i <= extra; ++i)
      value = (value << 6) | (static_cast<unsigned char>(utf8[at + static_cast<std::size_t>(i)]) & 0x3Fu);
    at += static_cast<std::size_t>(extra) + 1;
    if (value >= 0x10000) {
      value -= 0x10000;
      unit(0xD800 + (value >> 10));
      unit(0xDC00 + (value & 0x3FF));
    } else {
      unit(value);
    }
  }
  return true;
}

}  // namespace

void PdfPagesWriter::WriteUnicodeMap(long object, const char* name, const std::vector<std::string>& entries) {
  std::string map =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n/CMapName /";
  map += name;
  map += " def\n/CMapType 2 def\n1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
  // At most 100 entries a block.
  for (std::size_t first = 0; first < entries.size(); first += 100) {
    const std::size_t count = std::min<std::size_t>(100, entries.size() - first);
    AppendNumber(map, static_cast<long long>(count));
    map += " beginbfchar\n";
    for (std::size_t i = first; i < first + count; ++i) map += entries[i];
    map += "endbfchar\n";
  }
  map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  StartObject(object);
  std::string text = "<< /Length ";
  AppendNumber(text, static_cast<long long>(map.size()));
  text += " >>\nstream\n" + map + "\nendstream\nendobj\n";
  Put(text);
}

void PdfPagesWriter::WriteTextFont() {
  StartObject(TextFontObject);
  std::string text =
      "<< /Type /Font /Subtype /Type3 /FontBBox [0 -200 500 800] /FontMatrix [0.001 0 0 0.001 0 0] "
      "/FirstChar 0 /LastChar 255 /Widths [";
  for (int code = 0; code < GlyphCount; ++code) {
    if (code != 0) text += ' ';
    AppendNumber(text, codes_.advancing[static_cast<std::size_t>(code)] ? TextCellAdvance : 0);
  }
  text += "]\n/Encoding << /Type /Encoding /Differences [0";
  for (int code = 0; code < GlyphCount; ++code)
    text += codes_.advancing[static_cast<std::size_t>(code)] ? " /c" : " /m";
  text += "] >>\n/CharProcs << /c ";
  AppendNumber(text, TextCellGlyphObject);
  text += " 0 R /m ";
  AppendNumber(text, TextMarkGlyphObject);
  text += " 0 R >> /Resources << >> /ToUnicode ";
  AppendNumber(text, TextUnicodeObject);
  text += " 0 R >>\nendobj\n";
  Put(text);

  std::vector<std::string> entries;
  for (int code = 0; code < GlyphCount; ++code) {
    std::string entry = "<";
    AppendHexCode(entry, static_cast<std::uint8_t>(code));
    entry += "> <";
    const std::string& unicode = codes_.unicode[static_cast<std::size_t>(code)];
    if (unicode.empty() || !AppendUtf16Hex(entry, unicode)) continue;
    entry += ">\n";
    entries.push_back(std::move(entry));
  }
  WriteUnicodeMap(TextUnicodeObject, "PaycalcCodes", entries);

  for (const auto& [object, procedure] :
       {std::pair{TextCellGlyphObject, "500 0 d0"}, std::pair{TextMarkGlyphObject, "0 0 d0"}}) {
    StartObject(object);
    const std::string body = procedure;
    text = "<< /Length ";
    AppendNumber(text, static_cast<long long>(body.size()));
    text += " >>\nstream\n" + body + "\nendstream\nendobj\n";
    Put(text);
  }
}

int PdfPagesWriter::Add(const PdfPageContent& page) {
  if (error_ != 0) return error_;
  if (page.deflated.empty()) return Fail(ENOMEM);  // the page's compressor could not be started
  const long number = PageObject(pages_);
  StartObject(number);
  std::string text = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
  AppendTenths(text, page.widthUnits);
  text += ' ';
  AppendTenths(text, page.heightUnits);
  text += "] /Resources 3 0 R /Contents ";
  AppendNumber(text, number + 1);
  text += " 0 R >>\nendobj\n";
  Put(text);
  StartObject(number + 1);
  text = "<< /Length ";
  AppendNumber(text, static_cast<long long>(page.deflated.size()));
  text += " /Filter /FlateDecode >>\nstream\n";
  Put(text);
  Put(page.deflated);
  const int error = Put(std::string("\nendstream\nendobj\n"));
  if (error != 0) return error;
  if (offset_ > LargestOffset) return Fail(EFBIG);
  ++pages_;
  return 0;
}

int PdfPagesWriter::Finish() {
  if (error_ != 0) return error_;
  StartObject(PageTreeObject);
  std::string text = "<< /Type /Pages /Count ";
  AppendNumber(text, pages_);
  text += " /Kids [";
  for (long page = 0; page < pages_; ++page) {
    text += ' ';
    AppendNumber(text, PageObject(page));
    text += " 0 R";
    if (text.size() > 4096) {
      Put(text);
      text.clear();
    }
  }
  text += " ] >>\nendobj\n";
  Put(text);
  if (offset_ > LargestOffset) return Fail(EFBIG);

  const std::uint64_t xref = offset_;
  text = "xref\n0 ";
  AppendNumber(text, static_cast<long long>(objectAt_.size() + 1));
  text += "\n0000000000 65535 f \n";
  for (const std::uint64_t at : objectAt_) {
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", static_cast<unsigned long long>(at));
    text += entry;
    if (text.size() > 4096) {
      Put(text);
      text.clear();
    }
  }
  text += "trailer\n<< /Size ";
  AppendNumber(text, static_cast<long long>(objectAt_.size() + 1));
  text += " /Root 1 0 R >>\nstartxref\n";
  AppendNumber(text, static_cast<long long>(xref));
  text += "\n%%EOF\n";
  return Put(text);
}

}  // namespace paycalc
