// Where the printer's byte stream goes, chosen with --printer:
//   pdf            the built-in page printer (PDF, PNG and .prn per page), the default
//   file:PATH      the raw stream appended to PATH
//   device:PATH    a printer device such as /dev/usb/lp0 or /dev/lp0
//   cups:QUEUE     each page a raw job for the print spooler's queue
#pragma once

#include <memory>
#include <string>

#include "platform/printer_port.h"

namespace paycalc {

inline constexpr const char* DefaultPrinterDestination = "pdf";

// The destination for spec; nothing, with a one-line reason in error, when the
// spec is not understood or the destination cannot be opened.
std::unique_ptr<PrinterPort> MakePrinterDestination(const std::string& spec, std::string& error);

}  // namespace paycalc
