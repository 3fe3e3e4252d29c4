// Where the printer's byte stream goes, chosen with --printer:
//   pdf            the built-in page printer (PDF, PNG and .prn per page) in the
//                  current directory, the default
//   pdf:DIR        the same in the folder DIR; pdf:@documents in the user's
//                  documents folder
//   file:PATH      the raw stream appended to PATH
//   device:PATH    a printer device such as /dev/usb/lp0 or /dev/lp0
//   cups:QUEUE     each page a raw job for the print spooler's queue
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/printer/printer_link.h"
#include "platform/printer_port.h"

namespace paycalc {

inline constexpr const char* DefaultPrinterDestination = "pdf";

// A destination's text taken apart once: its kind and what follows the kind's
// prefix. `where` is empty for "pdf" and for a prefix with nothing after it.
struct PrinterDestination {
  enum class Kind { Unknown, Pages, File, Device, Spooler };
  Kind kind = Kind::Unknown;
  std::string where;
  bool prefixed = false;  // written with its "kind:" prefix ("pdf:", "file:", ...)
};
PrinterDestination ParsePrinterDestination(const std::string& text);

// Why a destination was not made: errorNumber is the system's error number of a
// destination that cannot be opened (ENOENT 2, EACCES 13, ...), or 0 when the destination text
// itself is wrong; message is one line that names the destination.
struct PrinterDestinationError {
  int errorNumber = 0;
  std::string message;
};

// The printer for a destination as --printer gives it; nothing, with the reason in error,
// when the text is not understood or the destination cannot be opened. stallLimitMs: how long a page
// waits for a file: or device: destination that takes no byte.
// Told the full path of each printed page kept as files, without its extension.
using PageKept = std::function<void(const std::string& base)>;

std::unique_ptr<PrinterPort> MakePrinterDestination(const std::string& destination, int stallLimitMs,
                                                    PrinterDestinationError& error, const PageKept& pageKept = {});

}  // namespace paycalc
