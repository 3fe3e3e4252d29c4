#include "platform/printer/printer_destination.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/platform.h"
#include "platform/printer/printer_cups.h"
#include "platform/printer/printer_device.h"
#include "platform/printer/printer_file.h"
#include "platform/printer/printer_pages.h"
#include "platform/printer/user_folders.h"

namespace paycalc {
namespace {

// The rest of destination after prefix, or false when destination does not start with it.
bool After(const std::string& destination, const std::string& prefix, std::string& rest) {
  if (destination.compare(0, prefix.size(), prefix) != 0) return false;
  rest = destination.substr(prefix.size());
  return true;
}

// The page printer writing into folder ("" the current directory), the folder
// made absolute so that each page is reported with its full path.
std::unique_ptr<PrinterPort> PagePrinter(std::string folder, PrinterDestinationError& error, const PageKept& pageKept) {
  const bool named = !folder.empty();
  if (folder == "@documents") {
    std::string problem;
    folder = DocumentsFolder(&problem);
    if (!problem.empty()) ReportLine(problem);
    if (folder.empty()) {
      error = {ENOENT, "there is no documents folder (HOME is not set)"};
      return nullptr;
    }
    ::mkdir(folder.c_str(), 0777);  // a documents folder named but not made yet
  }
  if (folder.empty() || folder[0] != '/') {
    char here[PATH_MAX];
    if (!::getcwd(here, sizeof here)) {
      error = {errno, std::string("cannot tell the current directory: ") + std::strerror(errno)};
      return nullptr;
    }
    folder = folder.empty() ? std::string(here) : std::string(here) + "/" + folder;
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    error = {errno, "the pages folder " + folder + ": " + std::strerror(errno)};
    return nullptr;
  }
  if (!S_ISDIR(info.st_mode)) {
    error = {ENOTDIR, "the pages folder " + folder + " is not a folder"};
    return nullptr;
  }
  // A folder named on purpose must take pages now, not fail at the first Ctrl-P;
  // the current directory is only where pages go by default and stays allowed.
  if (named && ::access(folder.c_str(), W_OK | X_OK) != 0) {
    error = {errno, "the pages folder " + folder + ": " + std::strerror(errno)};
    return nullptr;
  }
  auto printer = std::make_unique<PdfPagePrinter>(folder + "/paycalc-page");
  printer->OnPageKept(pageKept);
  return printer;
}

}  // namespace

std::unique_ptr<PrinterPort> MakePrinterDestination(const std::string& destination, int stallLimitMs,
                                                    PrinterDestinationError& error, const PageKept& pageKept) {
  std::string rest;
  error = {};
  if (destination == "pdf") return PagePrinter("", error, pageKept);
  if (After(destination, "pdf:", rest) && !rest.empty()) return PagePrinter(rest, error, pageKept);
  for (const char* kind : {"file:", "device:", "pdf:"}) {
    if (destination == kind) {
      error.message =
          std::string("a path is wanted after ") + kind + ", as in " + kind + (destination == "pdf:" ? "DIR" : "PATH");
      return nullptr;
    }
  }
  if (After(destination, "file:", rest) && !rest.empty())
    return FilePrinter::Open(rest, stallLimitMs, error.message, error.errorNumber);
  if (After(destination, "device:", rest) && !rest.empty())
    return DevicePrinter::Open(rest, stallLimitMs, error.message, error.errorNumber);
  if (After(destination, "cups:", rest)) {
    return CupsPrinter::Open(rest, FindSpoolerClients(), error.message, error.errorNumber, stallLimitMs);
  }
  error.message = "unknown printer \"" + destination + "\": use pdf, pdf:DIR, file:PATH, device:PATH or cups:QUEUE";
  return nullptr;
}

}  // namespace paycalc
