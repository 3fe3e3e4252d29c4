#include "run_support.h"

#include <sysexits.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string_view>

#include "platform/platform.h"
#include "platform/posix_files.h"
#include "shell/program.h"

namespace paycalc {

// The program's file name, without the folder it was started from.
std::string ProgramName(const char* path) {
  const std::string_view name = path;
  const std::size_t slash = name.rfind('/');
  return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

// Where LOGO.PIC is looked for when the current directory has none: the program's
// own folder (a program in its build tree), the data folder beside its bin folder
// (an installed program, wherever its prefix was moved to), then the one the build
// was configured to install into.
std::vector<std::string> DataFolders() {
  std::vector<std::string> folders;
  const std::string bin = ExecutableFolder();
  if (!bin.empty()) folders.push_back(bin);
  if (!bin.empty()) folders.push_back((std::filesystem::path(bin) / "../share/paycalc").lexically_normal().string());
  const std::string configured = PAYCALC_DATA_DIR;
  if (std::find(folders.begin(), folders.end(), configured) == folders.end()) folders.push_back(configured);
  return folders;
}

int Usage(const char* program, const std::string& message) {
  std::fprintf(stderr, "%s: %s (see --help)\n", program, message.c_str());
  return EX_USAGE;
}

// The printer destination; nothing, with a one-line report and the exit code in
// code (the error number, or EX_USAGE for a destination that is wrong), on failure. Each
// page it keeps as files is reported on standard error and to shown (the window's
// title), when given.
Result<std::unique_ptr<PrinterPort>> OpenPrinter(const char* program, const Options& options,
                                                 std::function<void(const std::string&)> shown) {
  const std::string name = ProgramName(program);
  const auto pageKept = [name, shown](const std::string& base) {
    std::fprintf(stderr, "%s: printed page kept as %s.pdf (with .png and .prn beside it)\n", name.c_str(),
                 base.c_str());
    if (shown) shown(base + ".pdf");
  };
  auto printer = MakePrinterDestination(options.printer, options.printerStallMs, pageKept);
  if (!printer && !options.printerSource.empty()) {
    // From the settings file: said, and the program starts with the plain pages.
    std::fprintf(stderr, "%s: %s: printer \"%s\": %s (printing to %s instead)\n", program,
                 options.printerSource.c_str(), options.printer.c_str(), printer.error().message.c_str(),
                 options.printerFallback.c_str());
    printer = MakePrinterDestination(options.printerFallback, options.printerStallMs, pageKept);
  }
  if (!printer) {
    const Failure& failure = printer.error();
    std::fprintf(stderr, "%s: printer \"%s\": %s\n", program, options.printer.c_str(), failure.message.c_str());
    return Failure{failure.number != 0 ? failure.number : EX_USAGE, failure.message};
  }
  return printer;
}

// Memory ran out where nothing gave it back: said in one line, and the error number
// is the exit code. The line is made while there is memory, so that saying it takes
// none.
namespace {
std::string OutOfMemoryLine = "out of memory: Cannot allocate memory (error 12)\n";

}  // namespace

void NameOutOfMemoryLine(const std::string& programName) { OutOfMemoryLine = programName + ": " + OutOfMemoryLine; }

int ReportOutOfMemory() {
  std::fputs(OutOfMemoryLine.c_str(), stderr);
  return ENOMEM;
}

int RunGuarded(const std::string& firstArgument) {
  try {
    return RunProgram(firstArgument);
  } catch (const ProgramEnd& end) {
    return end.code;
  } catch (const std::bad_alloc&) {
    return ReportOutOfMemory();
  }
}

namespace {
void OnEndSignal(int) { RequestProgramEnd(); }
}  // namespace

// The signals end the run cleanly at its next wait. The window host gets SIGINT and
// SIGTERM from SDL, which turns them into a quit event, but not SIGHUP.
void EndCleanlyOn(std::initializer_list<int> signals) {
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : signals) sigaction(signal, &action, nullptr);
}

void FailWritesInsteadOfSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace paycalc
