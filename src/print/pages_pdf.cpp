#include "print/pages_pdf.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "print/escp_page.h"
#include "print/escp_render.h"
#include "print/escp_strokes.h"

namespace paycalc {
namespace {

// Objects: the catalog, the page tree (written last), the resources every page
// shares, one font per pin pitch with its 256 glyph procedures, then each page
// and its contents.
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
constexpr long FirstPageObject = 6 + 2 * GlyphCount;
constexpr long PageObject(long page) { return FirstPageObject + 2 * page; }

// A cross-reference entry has ten digits for the offset.
constexpr std::uint64_t LargestOffset = 9'999'999'999ULL;
constexpr int DeflateLevel = 1;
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

// One compressor per thread, reset for each page instead of set up again.
struct Compressor {
  z_stream stream{};
  bool ready = false;
  // An 8 KB window and a small hash: a quarter of zlib's usual 256 KB a thread, for
  // pages 2% larger (their runs of columns repeat within a few lines).
  Compressor() {
    ready = deflateInit2(&stream, DeflateLevel, Z_DEFLATED, WindowBits, MemoryLevel, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  static constexpr int WindowBits = 13;
  static constexpr int MemoryLevel = 6;
  ~Compressor() {
    if (ready) deflateEnd(&stream);
  }
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;

  bool Deflate(const std::string& text, std::vector<std::uint8_t>& out) {
    if (!ready || deflateReset(&stream) != Z_OK) return false;
    out.resize(deflateBound(&stream, static_cast<uLong>(text.size())));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) return false;
    out.resize(stream.total_out);
    return true;
  }
};

}  // namespace

void EncodePdfPage(std::span<const std::uint8_t> stream, PdfPageContent& out) {
  thread_local std::string text;
  thread_local Compressor compressor;
  EscpInterpreter paper;
  out.widthUnits = paper.Current().widthUnits;
  out.heightUnits = paper.Current().heightUnits;
  PageText page(text, out.widthUnits, out.heightUnits);
  paper.ReportColumns(&page);
  paper.Feed(stream);
  page.Finish();
  if (!compressor.Deflate(text, out.deflated)) out.deflated.clear();
}

PdfPagesWriter::PdfPagesWriter(ByteSink put) : put_(std::move(put)) {}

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
  Put(std::string("<< /Font << /P24 4 0 R /P8 5 0 R >> >>\nendobj\n"));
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
    text += " >> >>\nendobj\n";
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
  return error_;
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
