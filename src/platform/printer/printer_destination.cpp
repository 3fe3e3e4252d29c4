#include "platform/printer/printer_destination.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/platform.h"
#include "platform/printer/printer_cups.h"
#include "platform/printer/printer_device.h"
#include "platform/printer/printer_file.h"
#include "platform/printer/printer_pages.h"
#include "platform/printer/spooler_client.h"
#include "platform/printer/user_folders.h"

namespace paycalc {
namespace {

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

PrinterDestination ParsePrinterDestination(const std::string& text) {
  using Kind = PrinterDestination::Kind;
  if (text == "pdf") return {Kind::Pages, "", false};
  constexpr std::pair<const char*, Kind> prefixes[] = {
      {"pdf:", Kind::Pages}, {"file:", Kind::File}, {"device:", Kind::Device}, {"cups:", Kind::Spooler}};
  for (const auto& [prefix, kind] : prefixes) {
    const std::string_view start(prefix);
    if (text.compare(0, start.size(), start) == 0) return {kind, text.substr(start.size()), true};
  }
  return {};
}

std::unique_ptr<PrinterPort> MakePrinterDestination(const std::string& destination, int stallLimitMs,
                                                    PrinterDestinationError& error, const PageKept& pageKept) {
  using Kind = PrinterDestination::Kind;
  const PrinterDestination parsed = ParsePrinterDestination(destination);
  error = {};
  if (parsed.kind == Kind::Pages && !parsed.prefixed) return PagePrinter("", error, pageKept);
  if (parsed.where.empty() && parsed.kind != Kind::Spooler && parsed.kind != Kind::Unknown) {
    error.message = "a path is wanted after " + destination + ", as in " + destination +
                    (parsed.kind == Kind::Pages ? "DIR" : "PATH");
    return nullptr;
  }
  switch (parsed.kind) {
    case Kind::Pages: return PagePrinter(parsed.where, error, pageKept);
    case Kind::File: return FilePrinter::Open(parsed.where, stallLimitMs, error.message, error.errorNumber);
    case Kind::Device: return DevicePrinter::Open(parsed.where, stallLimitMs, error.message, error.errorNumber);
    case Kind::Spooler:
      return CupsPrinter::Open(parsed.where, FindSpoolerClients(), error.message, error.errorNumber,
                               std::min(stallLimitMs, SpoolerPageHandOverMs));
    case Kind::Unknown: break;
  }
  error.message = "unknown printer \"" + destination + "\": use pdf, pdf:DIR, file:PATH, device:PATH or cups:QUEUE";
  return nullptr;
}

}  // namespace paycalc
