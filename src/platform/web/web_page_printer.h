// The browser's page printer: the built-in 24-pin page printer of the pdf
// destination, whose ejected pages are handed to the page (web_host.js) to be
// offered as PNG and PDF downloads and printed with the browser's print dialog.
// Always ready.
#pragma once

#include "platform/printer/page_keeping_printer.h"

namespace paycalc {

class WebPagePrinter final : public PageKeepingPrinter {
 private:
  int KeepPage(const EscpPage& page, std::span<const std::uint8_t> stream) override;
};

}  // namespace paycalc
