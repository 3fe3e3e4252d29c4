/*
 * Turns a destination's text into a ready-made printer port. The text is split once into a kind
 * and the rest, and the kind decides which printer class opens it; the page printer is the default
 * for plain "pdf". Page folders are resolved to an absolute path and checked before the printer is
 * built, so a bad folder fails here and not at the first page.
 */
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
Result<std::unique_ptr<PrinterPort>> PagePrinter(std::string folder, const PageKept& pageKept) {
  // Taken before folder is rewritten below: afterwards it is never empty, and the default could
  // not be told from a folder asked for.
  const bool named = !folder.empty();
  if (folder == "@documents") {
    std::string problem;
    folder = DocumentsFolder(&problem);
    // A problem alone does not stop the printer; only an empty folder does.
    if (!problem.empty()) ReportLine(problem);
    if (folder.empty()) {
      return Failure{ENOENT, "there is no documents folder (HOME is not set)"};
    }
    ::mkdir(folder.c_str(), 0777);  // a documents folder named but not made yet
  }
  // In /home/u, "out" becomes /home/u/out and "" becomes /home/u.
  if (folder.empty() || folder[0] != '/') {
    char here[PATH_MAX];
    if (!::getcwd(here, sizeof here)) {
      return Failure{errno, std::string("cannot tell the current directory: ") + std::strerror(errno)};
    }
    folder = folder.empty() ? std::string(here) : std::string(here) + "/" + folder;
  }
  struct stat info {};
  // This also catches a failed mkdir above, whose result is not looked at.
  if (::stat(folder.c_str(), &info) != 0) {
    return Failure{errno, "the pages folder " + folder + ": " + std::strerror(errno)};
  }
  if (!S_ISDIR(info.st_mode)) {
    return Failure{ENOTDIR, "the pages folder " + folder + " is not a folder"};
  }
  // A folder named on purpose must take pages now, not fail at the first Ctrl-P;
  // the current directory is only where pages go by default and stays allowed.
  if (named && ::access(folder.c_str(), W_OK | X_OK) != 0) {
    return Failure{errno, "the pages folder " + folder + ": " + std::strerror(errno)};
  }
  auto printer = std::make_unique<PdfPagePrinter>(folder + "/paycalc-page");
  printer->OnPageKept(pageKept);
  return std::unique_ptr<PrinterPort>(std::move(printer));
}

}  // namespace

PrinterDestination ParsePrinterDestination(const std::string& text) {
  using Kind = PrinterDestination::Kind;
  // Plain "pdf" has no colon, so no prefix below would match it. "pdf:" does match and gives an
  // empty where with prefixed true, which is how the two stay apart.
  if (text == "pdf") return {Kind::Pages, "", false};
  constexpr std::pair<const char*, Kind> prefixes[] = {
      {"pdf:", Kind::Pages}, {"file:", Kind::File}, {"device:", Kind::Device}, {"cups:", Kind::Spooler}};
  for (const auto& [prefix, kind] : prefixes) {
    const std::string_view start(prefix);
    // "file:/tmp/out" gives File and "/tmp/out". A text shorter than the prefix compares unequal,
    // so substr never starts past the end.
    if (text.compare(0, start.size(), start) == 0) return {kind, text.substr(start.size()), true};
  }
  return {};
}

Result<std::unique_ptr<PrinterPort>> MakePrinterDestination(const std::string& destination, int stallLimitMs,
                                                            const PageKept& pageKept) {
  using Kind = PrinterDestination::Kind;
  const PrinterDestination parsed = ParsePrinterDestination(destination);
  if (parsed.kind == Kind::Pages && !parsed.prefixed) return PagePrinter("", pageKept);
  // "file:" is answered with "as in file:PATH". An empty queue name is left to SpoolerQueue::Open,
  // which refuses it, and an unknown kind to the last line.
  if (parsed.where.empty() && parsed.kind != Kind::Spooler && parsed.kind != Kind::Unknown) {
    return Failure{0, "a path is wanted after " + destination + ", as in " + destination +
                          (parsed.kind == Kind::Pages ? "DIR" : "PATH")};
  }
  switch (parsed.kind) {
    case Kind::Pages: return PagePrinter(parsed.where, pageKept);
    case Kind::File: return FilePrinter::Open(parsed.where, stallLimitMs);
    case Kind::Device: return DevicePrinter::Open(parsed.where, stallLimitMs);
    case Kind::Spooler:
      // The smaller limit wins: a short stall limit also shortens the hand-over, a long one is
      // capped.
      return CupsPrinter::Open(parsed.where, FindSpoolerClients(), std::min(stallLimitMs, SpoolerPageHandOverMs));
    case Kind::Unknown: break;
  }
  return Failure{0, "unknown printer \"" + destination + "\": use pdf, pdf:DIR, file:PATH, device:PATH or cups:QUEUE"};
}

}  // namespace paycalc
