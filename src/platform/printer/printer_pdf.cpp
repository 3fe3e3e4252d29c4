#include "platform/printer/printer_pdf.h"

#include <utility>

#include "platform/printer/escp_files.h"

namespace paycalc {

PdfPagePrinter::PdfPagePrinter(std::string prefix) : prefix_(std::move(prefix)) {}

// The service path never fails: a page that cannot be kept is lost, as bytes to
// a printer that does not take them are.
void PdfPagePrinter::PrintBytes(const std::uint8_t* bytes, std::size_t count) { Take(bytes, count); }

int PdfPagePrinter::Write(const std::uint8_t* bytes, std::size_t count) { return Take(bytes, count); }

int PdfPagePrinter::Take(const std::uint8_t* bytes, std::size_t count) {
  stream_.insert(stream_.end(), bytes, bytes + count);
  paper_.Feed(bytes, count);
  int error = 0;
  for (const EscpPage& page : paper_.TakeEjected()) {
    const std::size_t length = page.streamEnd - streamStart_;
    const PageFilesResult kept =
        WritePageFiles(prefix_, page, std::span<const std::uint8_t>(stream_.data(), length), true);
    if (kept.error != 0 && error == 0) error = kept.error;
    if (kept.error == 0) pagesWritten_.push_back(kept.base);
    stream_.erase(stream_.begin(), stream_.begin() + static_cast<std::ptrdiff_t>(length));
    streamStart_ = page.streamEnd;
  }
  return error;
}

}  // namespace paycalc
