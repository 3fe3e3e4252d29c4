// The browser's page printer: the built-in 24-pin page printer of the pdf
// destination, whose ejected pages are handed to the page (web_host.js) to be
// offered as PNG and PDF downloads and printed with the browser's print dialog.
// Always ready.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/escp_page.h"
#include "platform/printer_port.h"

namespace paycalc {

class WebPagePrinter final : public PrinterPort {
 public:
  std::uint8_t Status() override { return PrinterStatus::Ready; }
  std::uint8_t Initialise() override { return PrinterStatus::Ready; }
  void PrintBytes(const std::uint8_t* bytes, std::size_t count) override { Write(bytes, count); }
  int Write(const std::uint8_t* bytes, std::size_t count) override;

 private:
  EscpInterpreter paper_;
  std::vector<std::uint8_t> stream_;  // the bytes since the last page was ejected
  std::size_t streamStart_ = 0;       // their offset in the whole stream
};

}  // namespace paycalc
