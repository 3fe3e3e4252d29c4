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

#include "common/result.h"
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

// The printer for a destination as --printer gives it. It fails with error number
// 0 when the text itself is wrong, else with the system's error number of a
// destination that cannot be opened (ENOENT 2, EACCES 13, ...); the failure's line
// names the destination. stallLimitMs: how long a page waits for a file: or
// device: destination that takes no byte.
// Told the full path of each printed page kept as files, without its extension.
using PageKept = std::function<void(const std::string& base)>;

Result<std::unique_ptr<PrinterPort>> MakePrinterDestination(const std::string& destination, int stallLimitMs,
                                                            const PageKept& pageKept = {});

}  // namespace paycalc
