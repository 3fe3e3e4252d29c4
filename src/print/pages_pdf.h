// Many printed pages in one PDF, fast enough for a whole staff list: each page's
// bit-image columns become text in two document-wide fonts whose 256 glyphs draw
// the dots of one column byte (round-capped strokes in the ink colour), so a page
// is a few kilobytes of deflated text instead of a raster. Pages are encoded on
// any thread and written one after another; the file that keeps them is
// platform/printer/pages_file.h.
#pragma once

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

// Interprets `stream` on a fresh printer and encodes the first page it ejects (a
// stream without form feed: the page in the printer at its end). Thread-safe; `out`
// is reused from call to call without freeing its storage.
void EncodePdfPage(std::span<const std::uint8_t> stream, PdfPageContent& out);

// The document's bytes as they are made, handed to `put` in order (which gives 0 or
// an error number): the header and the fonts by Start, each page by Add, the page
// tree and the cross-reference table by Finish (the page count may be 0). Memory: 8
// bytes an object for the cross-reference table. The first error, the sink's or
// EFBIG for a document too long for its table, is given again by every later call.
class PdfPagesWriter {
 public:
  using ByteSink = std::function<int(std::span<const std::uint8_t>)>;
  explicit PdfPagesWriter(ByteSink put);

  int Start();
  int Add(const PdfPageContent& page);
  int Finish();
  long Pages() const { return pages_; }

 private:
  int Put(std::span<const std::uint8_t> bytes);
  int Put(const std::string& text);
  void StartObject(long number);
  int Fail(int error);

  ByteSink put_;
  int error_ = 0;
  std::uint64_t offset_ = 0;             // of the next byte
  std::vector<std::uint64_t> objectAt_;  // offset of object n at index n - 1
  long pages_ = 0;
};

}  // namespace paycalc
