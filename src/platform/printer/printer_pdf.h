// The built-in page printer: interprets the ESC/P stream and keeps each page that
// a form feed ejects as PREFIX-NNN.pdf, PREFIX-NNN.png and its raw bytes as
// PREFIX-NNN.prn, never overwriting an earlier page. Always ready.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/printer/escp_page.h"
#include "platform/printer_port.h"

namespace paycalc {

class PdfPagePrinter final : public PrinterPort {
 public:
  explicit PdfPagePrinter(std::string prefix = "paycalc-page");

  std::uint8_t Status() override { return PrinterStatus::Ready; }
  std::uint8_t Initialise() override { return PrinterStatus::Ready; }
  void PrintBytes(const std::uint8_t* bytes, std::size_t count) override;
  int Write(const std::uint8_t* bytes, std::size_t count) override;

  // The files of the pages kept so far (PREFIX-NNN, without extension).
  const std::vector<std::string>& PagesWritten() const { return pagesWritten_; }

 private:
  // Feeds bytes to the page; 0, or the error number of a page that could not be kept.
  int Take(const std::uint8_t* bytes, std::size_t count);

  std::string prefix_;
  EscpInterpreter paper_;
  std::vector<std::uint8_t> stream_;  // the bytes since the last page was ejected
  std::size_t streamStart_ = 0;       // their offset in the whole stream
  std::vector<std::string> pagesWritten_;
};

}  // namespace paycalc
