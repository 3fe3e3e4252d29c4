// Many printed pages in one PDF, fast enough for a whole staff list: each page's
// bit-image columns become text in two document-wide fonts whose 256 glyphs draw
// the dots of one column byte (round-capped strokes in the ink colour), so a page
// is a few kilobytes of deflated text instead of a raster. Pages are encoded on
// any thread and written one after another; the file that keeps them is
// platform/printer/pages_file.h.
//
// Over the dots a page may carry its text, invisible (render mode 3) so that a
// viewer's search finds it and copying gives it: glyphs of a third font whose 256
// glyphs draw nothing, its codes the caller's own 8-bit character codes, made
// Unicode by the font's ToUnicode map.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace paycalc {

// One page of the document, ready to be written: its content stream deflated, and
// the paper's size in 1/720 inch.
struct PdfPageContent {
  std::vector<std::uint8_t> deflated;  // empty when the compressor could not be started
  int widthUnits = 0;
  int heightUnits = 0;
};

// What each code of the text font stands for: its Unicode text (UTF-8; empty for a
// code that stands for nothing) and whether it advances a cell (a mark does not).
struct PdfTextCodes {
  std::array<std::string, 256> unicode;
  std::array<bool, 256> advancing{};
  // ASCII 32..126 as themselves, every other code nothing.
  static PdfTextCodes Ascii();
};

// One glyph of a page's text in page units: the top-left corner of its cell, which
// is `cellWidth` wide and `cellHeight` high on paper. A mark gives the cell it sits on.
struct PdfTextGlyph {
  int x = 0;
  int y = 0;
  std::uint8_t code = 0;
};
struct PdfTextCells {
  int cellWidth = 64;
  int cellHeight = 128;
};

// Interprets `stream` on a fresh printer and encodes the first page it ejects (a
// stream without form feed: the page in the printer at its end). Thread-safe; `out`
// is reused from call to call without freeing its storage.
void EncodePdfPage(std::span<const std::uint8_t> stream, PdfPageContent& out);
// The same with the page's text laid over its dots, in the order given (a run of
// cells goes on while each advancing glyph stands one cell after the last; marks
// join the run they follow). `advancing` is the text font's.
void EncodePdfPage(std::span<const std::uint8_t> stream, std::span<const PdfTextGlyph> text,
                   const std::array<bool, 256>& advancing, PdfTextCells cells, PdfPageContent& out);

// The document's bytes as they are made, handed to `put` in order (which gives 0 or
// an error number): the header and the fonts by Start, each page by Add, the page
// tree and the cross-reference table by Finish (the page count may be 0). Memory: 8
// bytes an object for the cross-reference table. The first error, the sink's or
// EFBIG for a document too long for its table, is given again by every later call.
class PdfPagesWriter {
 public:
  using ByteSink = std::function<int(std::span<const std::uint8_t>)>;
  explicit PdfPagesWriter(ByteSink put, PdfTextCodes codes = PdfTextCodes::Ascii());

  int Start();
  int Add(const PdfPageContent& page);
  int Finish();
  long Pages() const { return pages_; }

 private:
  int Put(std::span<const std::uint8_t> bytes);
  int Put(const std::string& text);
  void StartObject(long number);
  void WriteTextFont();
  // A ToUnicode map of one-byte codes as object `object`; `entries` are its "<code> <text>" lines.
  void WriteUnicodeMap(long object, const char* name, const std::vector<std::string>& entries);
  int Fail(int error);

  ByteSink put_;
  PdfTextCodes codes_;
  int error_ = 0;
  std::uint64_t offset_ = 0;             // of the next byte
  std::vector<std::uint64_t> objectAt_;  // offset of object n at index n - 1
  long pages_ = 0;
};

}  // namespace paycalc
