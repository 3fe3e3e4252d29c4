/*
 * Collects the raw bytes while the interpreter follows the same stream, then cuts off each ejected
 * page's share and hands it to KeepPage.
 */
#include "platform/printer/page_keeping_printer.h"

#include <cerrno>
#include <new>

#include "platform/platform.h"

namespace paycalc {

void PageKeepingPrinter::PrintBytes(const std::uint8_t* bytes, std::size_t count) {
  if (Take(bytes, count) == ENOMEM) IoStop(ENOMEM, "keep the printed page at " + Name());
}

int PageKeepingPrinter::Take(const std::uint8_t* bytes, std::size_t count) try {
  stream_.insert(stream_.end(), bytes, bytes + count);
  paper_.Feed(bytes, count);
  int error = 0;
  for (const EscpPage& page : paper_.TakeEjected()) {
    // Both offsets count from the start of the whole stream: with streamStart_ 1000 and streamEnd
    // 1600, the first 600 buffered bytes belong to this page.
    const std::size_t length = page.streamEnd - streamStart_;
    const int pageError = KeepPage(page, std::span<const std::uint8_t>(stream_.data(), length));
    // A failed page does not end the loop: later pages are still offered.
    if (error == 0) error = pageError;
    stream_.erase(stream_.begin(), stream_.begin() + static_cast<std::ptrdiff_t>(length));
    streamStart_ = page.streamEnd;
  }
  return error;
} catch (const std::bad_alloc&) {
  // A page that needs more memory than there is fails as a write, with its number.
  return ENOMEM;
}

}  // namespace paycalc
