// A printer that keeps whole pages: it follows the ESC/P stream, and each time a form
// feed ejects a page it hands the page's dots and its raw bytes to KeepPage. Always
// ready. The built-in page printer and the print spooler's queue are both of this kind.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/printer_port.h"
#include "print/escp_page.h"

namespace paycalc {

class PageKeepingPrinter : public PrinterPort {
 public:
  std::uint8_t Status() override { return PrinterStatus::Ready; }
  std::uint8_t Initialise() override { return PrinterStatus::Ready; }
  // The service path never fails: a page that cannot be kept is lost, as bytes to a
  // printer that does not take them are. Memory running out is no printer's state
  // but the program's: it stops the program (ENOMEM) rather than lose the page unsaid.
  void PrintBytes(const std::uint8_t* bytes, std::size_t count) override;
  int Write(const std::uint8_t* bytes, std::size_t count) override { return Take(bytes, count); }

 protected:
  // Keeps one ejected page; stream is the bytes that made it. 0 or an error number.
  virtual int KeepPage(const EscpPage& page, std::span<const std::uint8_t> stream) = 0;

 private:
  // Feeds bytes to the paper; 0, or the error number of the first page not kept
  // (ENOMEM when memory runs out).
  int Take(const std::uint8_t* bytes, std::size_t count);

  EscpInterpreter paper_;
  std::vector<std::uint8_t> stream_;  // the bytes since the last page was ejected
  std::size_t streamStart_ = 0;       // their offset in the whole stream
};

}  // namespace paycalc
