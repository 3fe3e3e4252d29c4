// Many printed pages in one PDF, fast enough for a whole staff list: each page's
// bit-image columns become text in two document-wide fonts whose 256 glyphs draw
// the dots of one column byte (round-capped strokes in the ink colour), so a page
// is a few kilobytes of deflated text instead of a raster. Pages are encoded on
// any thread and written one after another through a buffer; the file gets its
// name only when it is complete.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/whole_file.h"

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

// A PDF of many pages written as they come to a file without a name in the folder
// of `path` (a hidden one beside it where the file system has none), and given the
// name `path` (replacing a file of that name) only by Commit. Dropped without Commit
// (destroyed, after any error, or the process killed) it leaves nothing behind, and a
// file that was at `path` stays as it was. Errors are the system's error numbers.
// Memory: 16 bytes a page for the cross-reference table. One thread writes it.
class PdfPagesFile {
 public:
  static std::unique_ptr<PdfPagesFile> Create(const std::string& path, int& errorNumber);
  PdfPagesFile(const PdfPagesFile&) = delete;
  PdfPagesFile& operator=(const PdfPagesFile&) = delete;
  ~PdfPagesFile();

  // 0 or the error number; after an error every call gives that error again.
  int Add(const PdfPageContent& page);
  // Writes the page tree and the cross-reference table; the page count may be 0.
  int Commit();
  long Pages() const { return pages_; }

 private:
  explicit PdfPagesFile(std::unique_ptr<WholeFile> file);
  int Put(std::span<const std::uint8_t> bytes);
  int Put(const std::string& text);
  int Flush();
  void StartObject(long number);
  int Fail(int error);

  std::unique_ptr<WholeFile> file_;
  int error_ = 0;
  bool committed_ = false;
  std::vector<std::uint8_t> buffer_;
  std::uint64_t offset_ = 0;             // of the next byte in the file
  std::vector<std::uint64_t> objectAt_;  // offset of object n at index n - 1
  long pages_ = 0;
};

}  // namespace paycalc
