// The batch of a staff list in the browser: the native --batch and --pages FILE.pdf
// code built for WebAssembly, run by the staff-list page's workers on one part of a
// list each, and by one more that puts the pages together into the PDF. What it
// makes goes to the worker's script through the functions of web_batch.js.
#include <emscripten.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch.h"
#include "batch_pdf_page.h"
#include "common/edition.h"
#include "platform/spreadsheet/text_encoding.h"
#include "print/page_deflate.h"
#include "print/pages_pdf.h"

extern "C" {
// Defined by web_batch.js: each copies what it is given out of the module's memory.
void paycalc_batch_sheets(const char* text, std::size_t size);
void paycalc_batch_reports(const char* text, std::size_t size);
void paycalc_batch_page(const std::uint8_t* bytes, std::size_t size);
void paycalc_batch_progress(double computed, double refused, double pages, double bytesRead);
void paycalc_pdf_bytes(const std::uint8_t* bytes, std::size_t size);
}

namespace paycalc {

// The browser has no zlib here: a page's content stream is handed to the worker's
// script as it is, and the worker deflates it with the browser's own compressor
// before the PDF writer takes it.
bool DeflatePageContent(std::string_view text, std::vector<std::uint8_t>& out) {
  out.assign(text.begin(), text.end());
  return true;
}

namespace {

// The list's bytes, read in place.
class MemoryInput : public std::streambuf {
 public:
  MemoryInput(const char* bytes, std::size_t size) {
    char* start = const_cast<char*>(bytes);
    setg(start, start, start + size);
  }
};

class SheetsToScript final : public BatchOutput {
 public:
  Outcome Write(std::string_view text) override {
    paycalc_batch_sheets(text.data(), text.size());
    return {};
  }
};

// The reports, handed on a block at a time.
class ReportsToScript final : public std::streambuf {
 public:
  ~ReportsToScript() override { sync(); }

 protected:
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) text_ += traits_type::to_char_type(c);
    if (text_.size() >= 64 * 1024) sync();
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    text_.append(s, static_cast<std::size_t>(n));
    if (text_.size() >= 64 * 1024) sync();
    return n;
  }
  int sync() override {
    if (!text_.empty()) paycalc_batch_reports(text_.data(), text_.size());
    text_.clear();
    return 0;
  }

 private:
  std::string text_;
};

// The pages as the native PDF encodes them, each handed on in input order.
class PagesToScript final : public BatchPages {
 public:
  void Encode(std::span<const std::uint8_t> page, std::vector<std::uint8_t>& encoded) const override {
    EncodeBatchPdfPage(page, {}, encoded);
  }
  void EncodeWithText(std::span<const std::uint8_t> page, std::span<const PrintedGlyph> text,
                      std::vector<std::uint8_t>& encoded) const override {
    EncodeBatchPdfPage(page, text, encoded);
  }
  Outcome Write(std::span<const std::uint8_t> encoded) override {
    paycalc_batch_page(encoded.data(), encoded.size());
    return {};
  }
};

Edition EditionOf(int letter) {
  switch (letter) {
    case 'b': return Edition::B;
    case 'c': return Edition::C;
    default: return Edition::A;
  }
}

std::unique_ptr<PdfPagesWriter> pdfWriter;
PdfPageContent pdfPage;

}  // namespace
}  // namespace paycalc

using namespace paycalc;

extern "C" {

// 1 when a list whose first bytes are these (`whole`: all of it) is read as cp874,
// 0 for UTF-8, as the native --batch tells them apart.
EMSCRIPTEN_KEEPALIVE int paycalc_batch_is_cp874(const char* start, std::size_t size, int whole) {
  return GuessEncoding(std::string_view(start, size), whole != 0) == TextEncoding::Cp874 ? 1 : 0;
}

// Runs the batch of the list's `size` bytes (cp874 when `cp874`, else UTF-8) in the
// edition 'a', 'b' or 'c', with its pages when `withPages`; gives the batch's exit
// status.
EMSCRIPTEN_KEEPALIVE int paycalc_batch_run(const char* list, std::size_t size, int edition, int cp874, int withPages) {
  MemoryInput bytes(list, size);
  std::unique_ptr<DecodedInput> decoded;
  if (cp874 != 0) decoded = std::make_unique<DecodedInput>(bytes, std::string(), TextEncoding::Cp874);
  std::istream in(decoded ? static_cast<std::streambuf*>(decoded.get()) : &bytes);
  SheetsToScript sheets;
  ReportsToScript reportText;
  std::ostream reports(&reportText);
  PagesToScript pages;
  BatchOptions options;
  options.jobs = 1;
  options.pages = withPages != 0 ? &pages : nullptr;
  options.progress = [](const BatchProgress& made) {
    paycalc_batch_progress(static_cast<double>(made.rowsComputed), static_cast<double>(made.rowsRefused),
                           static_cast<double>(made.pagesWritten), static_cast<double>(made.bytesRead));
  };
  const int status = RunBatch(in, sheets, reports, EditionOf(edition), options);
  reports.flush();
  return status;
}

// The pages PDF: its start, each page as paycalc_batch_page gave it with its content
// deflated, its end. Each gives 0 or an error number; the bytes go to
// paycalc_pdf_bytes as they are made.
EMSCRIPTEN_KEEPALIVE int paycalc_pdf_start() {
  pdfWriter = std::make_unique<PdfPagesWriter>(
      [](std::span<const std::uint8_t> bytes) {
        paycalc_pdf_bytes(bytes.data(), bytes.size());
        return 0;
      },
      BatchPageTextCodes());
  return pdfWriter->Start();
}

EMSCRIPTEN_KEEPALIVE int paycalc_pdf_add(const std::uint8_t* encoded, std::size_t size) {
  if (!pdfWriter) return EINVAL;
  if (!DecodeBatchPdfPage({encoded, size}, pdfPage)) return EINVAL;
  return pdfWriter->Add(pdfPage);
}

EMSCRIPTEN_KEEPALIVE int paycalc_pdf_finish() {
  if (!pdfWriter) return EINVAL;
  const int error = pdfWriter->Finish();
  pdfWriter.reset();
  return error;
}

}  // extern "C"
