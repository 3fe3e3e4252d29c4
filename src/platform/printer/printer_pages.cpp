/*
 * Keeps each page as files under a prefix; only a page kept without error is remembered and told
 * to the listener.
 */
#include "platform/printer/printer_pages.h"

#include <utility>

#include "platform/printer/page_files.h"

namespace paycalc {

PdfPagePrinter::PdfPagePrinter(std::string prefix) : prefix_(std::move(prefix)) {}

int PdfPagePrinter::KeepPage(const EscpPage& page, std::span<const std::uint8_t> stream) {
  const PageFilesResult kept = WritePageFiles(prefix_, page, stream, true);
  if (kept.error == 0) {
    pagesWritten_.push_back(kept.base);
    // Calling an empty std::function would throw.
    if (told_) told_(kept.base);
  }
  return kept.error;
}

}  // namespace paycalc
