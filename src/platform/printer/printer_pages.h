// The built-in page printer: interprets the ESC/P stream and keeps each page that
// a form feed ejects as PREFIX-NNN.pdf, PREFIX-NNN.png and its raw bytes as
// PREFIX-NNN.prn, never overwriting an earlier page. Always ready.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/printer/page_keeping_printer.h"

namespace paycalc {

class PdfPagePrinter final : public PageKeepingPrinter {
 public:
  explicit PdfPagePrinter(std::string prefix = "paycalc-page");
  std::string Name() const override { return "pdf"; }

  // The files of the pages kept so far (PREFIX-NNN, without extension).
  const std::vector<std::string>& PagesWritten() const { return pagesWritten_; }
  // Told PREFIX-NNN as each page is kept.
  void OnPageKept(std::function<void(const std::string&)> told) { told_ = std::move(told); }

 private:
  int KeepPage(const EscpPage& page, std::span<const std::uint8_t> stream) override;

  std::string prefix_;
  std::vector<std::string> pagesWritten_;
  std::function<void(const std::string&)> told_;
};

}  // namespace paycalc
