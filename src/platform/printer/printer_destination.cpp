#include "platform/printer/printer_destination.h"

#include <cerrno>

#include "platform/printer/printer_cups.h"
#include "platform/printer/printer_device.h"
#include "platform/printer/printer_file.h"
#include "platform/printer/printer_pdf.h"

namespace paycalc {
namespace {

// The rest of spec after prefix, or false when spec does not start with it.
bool After(const std::string& spec, const std::string& prefix, std::string& rest) {
  if (spec.compare(0, prefix.size(), prefix) != 0) return false;
  rest = spec.substr(prefix.size());
  return true;
}

}  // namespace

std::unique_ptr<PrinterPort> MakePrinterDestination(const std::string& spec, int stallLimitMs,
                                                    PrinterDestinationError& error) {
  std::string rest;
  error = {};
  if (spec == "pdf") return std::make_unique<PdfPagePrinter>();
  if (After(spec, "file:", rest) && !rest.empty())
    return FilePrinter::Open(rest, stallLimitMs, error.message, error.errorNumber);
  if (After(spec, "device:", rest) && !rest.empty())
    return DevicePrinter::Open(rest, stallLimitMs, error.message, error.errorNumber);
  if (After(spec, "cups:", rest)) {
    auto printer = CupsPrinter::Open(rest, FindSpoolerClient(), error.message);
    // A valid queue name without the spooler's client: the program is missing.
    if (!printer && ValidQueueName(rest)) error.errorNumber = ENOENT;
    return printer;
  }
  error.message = "unknown printer \"" + spec + "\": use pdf, file:PATH, device:PATH or cups:QUEUE";
  return nullptr;
}

}  // namespace paycalc
