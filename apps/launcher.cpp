#include "launcher.h"

#include <sys/stat.h>
#include <sysexits.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "batch/batch.h"
#include "batch_files.h"
#include "build_info.h"
#include "platform/civil_time.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/key_script_file.h"
#include "platform/platform.h"
#include "platform/posix_files.h"
#include "platform/printer/printer_destination.h"
#include "platform/screenshot.h"
#include "platform/settings_file.h"
#include "shell/program.h"
#ifdef PAYCALC_HAVE_SDL
#include "platform/sdl/sdl_host.h"
#endif

namespace paycalc {

namespace {

constexpr const char* HelpText =
    "usage: %s [options] [N]\n"
    "\n"
    "Pay and income-tax calculator, edition %c. N is read as a whole number and has no\n"
    "visible effect.\n"
    "\n"
    "  --headless             run without a window, on a virtual clock\n"
    "  --keys FILE            type the key script FILE ('-' reads standard input)\n"
    "  --screenshot FILE.png  write the screen as it is when the run ends\n"
    "  --at \"YYYY-MM-DD HH:MM:SS\"  start of the virtual clock (default: now)\n"
    "  --record DIR           write DIR/tones.csv, DIR/printer.prn and the {snap NAME}\n"
    "                         pictures of a headless run\n"
    "  --mono                 use the 720x348 monochrome display\n"
    "  --scale N              window scale, a whole number from 1 to 8 (default: the\n"
    "                         largest at which the window fits the screen)\n"
    "  --smooth               fill the window keeping the proportions, not in whole steps\n"
    "  --fullscreen           start full screen; F11 toggles full screen\n"
    "  --printer DEST         where printouts go: pdf (default: PDF, PNG and .prn pages\n"
    "                         in the current directory), pdf:DIR (pages in the folder DIR;\n"
    "                         pdf:@documents the documents folder), file:PATH,\n"
    "                         device:PATH, cups:QUEUE\n"
    "  --printer-timeout MS   end the run when the printer takes no byte for MS ms\n"
    "                         during a page (default 30000)\n"
    "  --pages DIR            the folder the pdf printer keeps pages in (@documents: the\n"
    "                         documents folder)\n"
    "  --pages FILE.pdf       with --batch: also the printed page of every computed row,\n"
    "                         one PDF page each; --pages printer: one job for --printer\n"
    "                         (file:, device: or cups:), else the settings file's printer\n"
    "  --desktop              started from a menu entry: pages go to the documents folder\n"
    "                         (else ~/paycalc) and --responsive is on, unless the\n"
    "                         settings file says otherwise\n"
    "  --responsive           take a waiting key at once: the tune stops, a message\n"
    "                         ends and the tax sheet answers Enter or Ctrl-P without\n"
    "                         the fixed waits; screens, sounds and pages stay the same\n"
    "  --batch IN.csv         compute the tax sheets of a staff list without a window\n"
    "  --out OUT.csv          where --batch writes the sheets (default: standard output)\n"
    "  --jobs N               threads for --batch (default: every processor for a file,\n"
    "                         1 for a pipe); the output is the same for any N\n"
    "  -h, --help             show this text\n"
    "  --version              show the program's edition, version and source revision\n"
    "\n"
    "Settings: $XDG_CONFIG_HOME/paycalc/paycalc.conf (else ~/.config/paycalc/paycalc.conf)\n"
    "may give printer, pages, scale, fullscreen, mono, smooth and responsive as\n"
    "\"name = value\" lines, the defaults of the options above; the command line wins\n"
    "(see paycalc(1)).\n"
    "\n"
    "Keyboard: keys count by their place on a US keyboard. The name field opens in the\n"
    "program's Thai layout (digits on the shifted number row, 0 on Shift+Q); the grave key `\n"
    "(left of 1) switches to plain typing and back, and the window title says which is\n"
    "on. To cancel at the name, type 0 as Shift+Q, or ` then 0, and Enter. F11 toggles\n"
    "full screen.\n"
    "\n"
    "Key scripts: plain characters type their US-keyboard key; {Enter} {Esc} {Space}\n"
    "{Backspace} {Tab} {F1}..{F10} {Left} {Right} {Up} {Down} {Ctrl-A}..{Ctrl-Z}\n"
    "{Alt-A}..{Alt-Z} {KP0}..{KP9} name keys; {wait N} lets N ms pass; {snap NAME} writes\n"
    "the screen then; {burst}...{end} puts keys in the buffer together; {close} closes\n"
    "the window; {{ and }} type braces. A headless run ends when its script is used up\n"
    "and the program waits.\n"
    "\n"
    "Exit codes: 0 when the program ends normally; 64 for a wrong command line or key\n"
    "script; otherwise the system's error number of what failed (2: a file is missing,\n"
    "13: access denied, 32: the printer went away, 110: the printer took nothing).\n"
    "--batch: 0 when every row was computed, 1 when any was refused, 2 when the sheet\n"
    "cannot be read, 64 when outputs name the sheet or each other; the error number\n"
    "when the sheets or the pages cannot be written.\n";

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

#ifdef PAYCALC_HAVE_SDL
// The three editions side by side on a desktop tell themselves apart by the title.
std::string WindowTitle(Edition edition, bool mono) {
  std::string title = std::string("Pay and tax calculator - edition ") + EditionLetter(edition);
  if (mono) title += " (monochrome display)";
  return title;
}
#endif

struct Options {
  bool headless = false;
  bool help = false;
  bool version = false;
  bool mono = false;
  bool smooth = false;
  bool fullscreen = false;
  int scale = 0;  // 0: the largest that fits the screen
  std::optional<std::string> keys;
  std::optional<std::string> screenshot;
  std::optional<std::string> at;
  std::optional<std::string> record;
  std::string printer = DefaultPrinterDestination;  // as given, or from the settings file
  int printerStallMs = DefaultPrinterStallMs;
  std::optional<std::string> batch;
  std::optional<std::string> out;
  std::optional<int> jobs;
  std::optional<std::string> pages;
  bool desktop = false;     // started from a menu entry
  bool responsive = false;  // a waiting key ends the waits that only hold the user up
  // Where a printer from the settings file came from, and what is used when it
  // cannot be opened ("" when the printer was not from the file).
  std::string printerSource;
  std::string printerFallback;
  std::string firstArgument;
  bool haveFirstArgument = false;
};

void Now(CalendarDate& date, TimeOfDay& time) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  date = CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
  time = TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec, 0};
}

// Whether path ends in `ending` (lower case), in any case.
bool HasEnding(const std::string& path, std::string_view ending) {
  if (path.size() <= ending.size()) return false;
  std::string end = path.substr(path.size() - ending.size());
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ending;
}

// 0 when a file can be made at path as far as its folder tells, else why not.
int FolderUnwritable(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  const std::string dir = folder.empty() ? "." : folder.string();
  struct stat info {};
  if (::stat(dir.c_str(), &info) != 0) return errno;
  if (!S_ISDIR(info.st_mode)) return ENOTDIR;
  return ::access(dir.c_str(), W_OK) == 0 ? 0 : errno;
}

// The settings file gives the defaults of the options the command line left out.
// Its problems are reported, one line each, and never stop the program.
void ApplySettings(const char* program, Options& options, bool printerGiven, bool scaleGiven) {
  const std::string path = SettingsPath();
  std::vector<SettingsProblem> problems;
  const Settings settings = ReadSettings(path, problems);
  for (const SettingsProblem& problem : problems) {
    const std::string where = problem.line > 0 ? path + ", line " + std::to_string(problem.line) : path;
    std::fprintf(stderr, "%s: %s: %s (skipped)\n", program, where.c_str(), problem.what.c_str());
  }
  if (!options.mono) options.mono = settings.mono.value_or(false);
  if (!options.fullscreen) options.fullscreen = settings.fullscreen.value_or(false);
  if (!options.smooth) options.smooth = settings.smooth.value_or(false);
  // A menu entry is for work, not for the reference timing: responsive unless the
  // file says no.
  if (!options.responsive) options.responsive = settings.responsive.value_or(options.desktop);
  if (!scaleGiven && settings.scale) options.scale = *settings.scale;
  // The pages folder: --pages, the file's, or for a menu entry the documents folder.
  const std::string menuPages = options.desktop ? "@documents" : "";
  std::string pages = options.pages.value_or(settings.pages.value_or(menuPages));
  const bool pagesFromFile = !options.pages && settings.pages;
  const std::string plain = menuPages.empty() ? std::string(DefaultPrinterDestination) : "pdf:" + menuPages;
  if (!printerGiven && settings.printer) {
    options.printer = *settings.printer;
    options.printerSource = path + ", line " + std::to_string(settings.printerLine);
  }
  if (options.printer == DefaultPrinterDestination && !pages.empty()) {
    options.printer = "pdf:" + pages;
    if (pagesFromFile) options.printerSource = path + ", line " + std::to_string(settings.pagesLine);
  }
  options.printerFallback = plain;
}

// The whole number the text is, when it lies from low to high.
std::optional<int> WholeNumber(const std::string& text, int low, int high) {
  int n = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, n);
  if (error != std::errc() || stop != end || n < low || n > high) return std::nullopt;
  return n;
}

int Usage(const char* program, const std::string& message) {
  std::fprintf(stderr, "%s: %s (see --help)\n", program, message.c_str());
  return EX_USAGE;
}

// What a headless run leaves when it ends: the tones (and the printer stream) in
// the --record folder, the screenshot. Each file is whole or not there; the first
// that cannot be written gives the exit code, its error number, said in one line.
int WriteRecords(const char* program, const Options& options, HeadlessHost& host,
                 const std::vector<std::uint8_t>& printed) {
  int code = 0;
  const auto keep = [&](const std::string& path, std::string_view bytes) {
    if (const int error = WriteFileWhole(path, bytes)) {
      std::fprintf(stderr, "%s: cannot write %s: %s (error %d)\n", program, path.c_str(), std::strerror(error), error);
      if (code == 0) code = error;
    }
  };
  if (options.record) {
    std::string csv = "start_ms,hz,ms\n";
    for (const ToneRecord& tone : host.Tones()) {
      csv += std::to_string(tone.startMs) + ',' + std::to_string(tone.hz) + ',' + std::to_string(tone.ms) + '\n';
    }
    keep(*options.record + "/tones.csv", csv);
    keep(*options.record + "/printer.prn",
         std::string_view(reinterpret_cast<const char*>(printed.data()), printed.size()));
  }
  if (options.screenshot) {
    if (const int error = WriteScreenshot(*options.screenshot, host.Screen(), host.MonochromeAdapter())) {
      std::fprintf(stderr, "%s: cannot write the screenshot %s: %s\n", program, options.screenshot->c_str(),
                   std::strerror(error));
      if (code == 0) code = error;
    }
  }
  return code;
}

// Keeps a copy of everything the printer receives, for --record.
class RecordingPrinter final : public PrinterPort {
 public:
  explicit RecordingPrinter(PrinterPort& inner) : inner_(inner) {}
  std::uint8_t Status() override { return inner_.Status(); }
  std::uint8_t Initialise() override { return inner_.Initialise(); }
  void PrintBytes(const std::uint8_t* bytes, std::size_t count) override {
    received.insert(received.end(), bytes, bytes + count);
    inner_.PrintBytes(bytes, count);
  }
  int Write(const std::uint8_t* bytes, std::size_t count) override {
    const int error = inner_.Write(bytes, count);
    if (error == 0) received.insert(received.end(), bytes, bytes + count);
    return error;
  }
  std::string Name() const override { return inner_.Name(); }
  bool RealDevice() const override { return inner_.RealDevice(); }
  std::vector<std::uint8_t> received;

 private:
  PrinterPort& inner_;
};

// The printer destination; nothing, with a one-line report and the exit code in
// code (the error number, or EX_USAGE for a destination that is wrong), on failure. Each
// page it keeps as files is reported on standard error and to shown (the window's
// title), when given.
std::unique_ptr<PrinterPort> OpenPrinter(const char* program, const Options& options, int& code,
                                         std::function<void(const std::string&)> shown = {}) {
  PrinterDestinationError error;
  const std::string name = ProgramName(program);
  const auto pageKept = [name, shown](const std::string& base) {
    std::fprintf(stderr, "%s: printed page kept as %s.pdf (with .png and .prn beside it)\n", name.c_str(),
                 base.c_str());
    if (shown) shown(base + ".pdf");
  };
  auto printer = MakePrinterDestination(options.printer, options.printerStallMs, error, pageKept);
  if (!printer && !options.printerSource.empty()) {
    // From the settings file: said, and the program starts with the plain pages.
    std::fprintf(stderr, "%s: %s: printer \"%s\": %s (printing to %s instead)\n", program,
                 options.printerSource.c_str(), options.printer.c_str(), error.message.c_str(),
                 options.printerFallback.c_str());
    printer = MakePrinterDestination(options.printerFallback, options.printerStallMs, error, pageKept);
  }
  if (!printer) {
    std::fprintf(stderr, "%s: printer \"%s\": %s\n", program, options.printer.c_str(), error.message.c_str());
    code = error.errorNumber != 0 ? error.errorNumber : EX_USAGE;
  }
  return printer;
}

// Memory ran out where nothing gave it back: said in one line, and the error number
// is the exit code. The line is made while there is memory, so that saying it takes
// none.
std::string OutOfMemoryLine = "out of memory: Cannot allocate memory (error 12)\n";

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

void OnEndSignal(int) { RequestProgramEnd(); }

// The signals end the run cleanly at its next wait. The window host gets SIGINT and
// SIGTERM from SDL, which turns them into a quit event, but not SIGHUP.
void EndCleanlyOn(std::initializer_list<int> signals) {
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : signals) sigaction(signal, &action, nullptr);
}

#ifdef PAYCALC_HAVE_SDL
// In the window SIGHUP is passed on as the SIGTERM that SDL turns into a quit
// event, which ends the wait at once; the request stays for a host without one.
void OnHangUpInWindow(int) {
  RequestProgramEnd();
  std::raise(SIGTERM);
}

// SDL's own handlers of SIGINT and SIGTERM only queue a quit event, which a wait
// outside the event loop (a spooler client, a printer that takes nothing) does not
// see: the end is also asked for, and SDL's handler then runs as before.
struct sigaction SdlInterrupt {
}, SdlTerminate{};

void OnEndSignalInWindow(int signal) {
  RequestProgramEnd();
  const struct sigaction& sdl = signal == SIGINT ? SdlInterrupt : SdlTerminate;
  const bool plain = (sdl.sa_flags & SA_SIGINFO) == 0;
  if (plain && sdl.sa_handler != SIG_DFL && sdl.sa_handler != SIG_IGN) sdl.sa_handler(signal);
}

void AlsoRequestEndOnSdlSignals() {
  for (const auto& [signal, sdl] : {std::pair{SIGINT, &SdlInterrupt}, std::pair{SIGTERM, &SdlTerminate}}) {
    sigaction(signal, nullptr, sdl);
    if (sdl->sa_handler == SIG_DFL || sdl->sa_handler == SIG_IGN || (sdl->sa_flags & SA_SIGINFO) != 0) continue;
    struct sigaction action = *sdl;
    action.sa_handler = OnEndSignalInWindow;
    sigaction(signal, &action, nullptr);
  }
}

void EndWindowOnHangUp() {
  struct sigaction term {};
  sigaction(SIGTERM, nullptr, &term);
  if (term.sa_handler == SIG_DFL || term.sa_handler == SIG_IGN) {
    EndCleanlyOn({SIGHUP});
    return;
  }
  struct sigaction action {};
  action.sa_handler = OnHangUpInWindow;
  sigemptyset(&action.sa_mask);
  sigaction(SIGHUP, &action, nullptr);
}
#endif

// A printer or output that goes away, or a file grown past the size limit, is a
// failed write reported with its error number, never a silent death by signal.
void FailWritesInsteadOfSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

int RunHeadless(const char* program, const Options& options) {
  EndCleanlyOn({SIGINT, SIGTERM, SIGHUP});
  HeadlessOptions hostOptions;
  hostOptions.mono = options.mono;
  hostOptions.dataFolders = DataFolders();
  if (options.at) {
    const std::string wrong = ReadCivilMoment(*options.at, hostOptions.startDate, hostOptions.startTime);
    if (!wrong.empty()) {
      return Usage(program, "--at wants \"YYYY-MM-DD HH:MM:SS\", got \"" + *options.at + "\": " + wrong);
    }
  } else {
    Now(hostOptions.startDate, hostOptions.startTime);
  }
  // The screenshot is written when the run ends: a name that cannot be written is
  // refused before the run rather than after it.
  if (options.screenshot) {
    if (const int error = FolderUnwritable(*options.screenshot)) {
      std::fprintf(stderr, "%s: cannot write the screenshot %s: %s\n", program, options.screenshot->c_str(),
                   std::strerror(error));
      return error;
    }
  }
  HeadlessHost host(hostOptions);
  host.SetPauses(PausePolicy{options.responsive});
  int printerCode = 0;
  const auto printer = OpenPrinter(program, options, printerCode);
  if (!printer) return printerCode;
  RecordingPrinter recording(*printer);
  host.SetPrinter(&recording);
  if (options.keys) {
    const KeyScriptText script = ReadKeyScriptText(*options.keys);
    // Asked to end while the script was still coming (a pipe): ended, as asked.
    if (script.error == EINTR && ProgramEndRequested()) return 0;
    if (script.error != 0) {
      std::fprintf(stderr, "%s: cannot read key script %s: %s\n", program, options.keys->c_str(),
                   std::strerror(script.error));
      return script.error;
    }
    if (!script.refusal.empty()) {
      std::fprintf(stderr, "%s: key script %s: %s\n", program, options.keys->c_str(), script.refusal.c_str());
      return EX_USAGE;
    }
    try {
      // Waits past the virtual clock's end would leave the rest of the script untyped.
      CheckKeyScript(script.text, hostOptions.virtualTimeLimitMs);
      host.QueueScript(script.text);
    } catch (const KeyScriptError& error) {
      std::fprintf(stderr, "%s: key script %s: %s\n", program, options.keys->c_str(), error.what());
      return EX_USAGE;
    }
  }
  if (options.record && ::mkdir(options.record->c_str(), 0777) != 0 && errno != EEXIST) {
    const int error = errno;
    std::fprintf(stderr, "%s: cannot create %s: %s\n", program, options.record->c_str(), std::strerror(error));
    return error;
  }
  const std::string snapDir = options.record ? *options.record + "/" : std::string();
  host.OnSnap([&, program](const std::string& name) {
    const bool hasPng = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
    const std::string path = snapDir + name + (hasPng ? "" : ".png");
    if (const int error = WriteScreenshot(path, host.Screen(), host.MonochromeAdapter())) {
      std::fprintf(stderr, "%s: cannot write %s: %s\n", program, path.c_str(), std::strerror(error));
    }
  });
  InstallHost(&host);
  const int code = RunGuarded(options.firstArgument);
  const int recordCode = WriteRecords(program, options, host, recording.received);
  InstallHost(nullptr);
  return code != 0 ? code : recordCode;
}

// The printer --pages printer sends to: --printer's, else the settings file's.
std::string BatchPrinter(const Options& options, bool printerGiven) {
  if (printerGiven) return options.printer;
  std::vector<SettingsProblem> problems;
  return ReadSettings(SettingsPath(), problems).printer.value_or(options.printer);
}

int RunWindow(const char* program, Edition edition, const Options& options) {
#ifdef PAYCALC_HAVE_SDL
  SdlOptions hostOptions;
  hostOptions.title = WindowTitle(edition, options.mono);
  hostOptions.dataFolders = DataFolders();
  hostOptions.mono = options.mono;
  hostOptions.scale = options.scale;
  hostOptions.smooth = options.smooth;
  hostOptions.fullscreen = options.fullscreen;
  // A hang-up while the window opens ends the program at its first wait; once SDL
  // has its own signal handlers, it ends the wait at once.
  EndCleanlyOn({SIGHUP});
  std::string error;
  auto host = SdlHost::Open(hostOptions, error);
  if (!host) {
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return 2;
  }
  AlsoRequestEndOnSdlSignals();
  EndWindowOnHangUp();
  // Long enough to read a path in the title, short enough not to be in the way.
  constexpr int NoticeSeconds = 8;
  SdlHost* shown = host.get();
  int printerCode = 0;
  const auto printer = OpenPrinter(program, options, printerCode, [shown](const std::string& pdf) {
    shown->ShowNotice("page kept as " + pdf, NoticeSeconds);
    shown->AnnouncePage(pdf);
  });
  if (!printer) return printerCode;
  host->SetPauses(PausePolicy{options.responsive});
  host->SetPrinter(printer.get());
  InstallHost(host.get());
  const int code = RunGuarded(options.firstArgument);
  InstallHost(nullptr);
  return code;
#else
  (void)edition;
  (void)options;
  return Usage(program, "this build has no window; use --headless");
#endif
}

int LaunchProgram(Edition edition, int argc, char** argv) {
  SetEdition(edition);
  FailWritesInsteadOfSignals();
  // Every message starts with the program's own name, not the path it was started by.
  const std::string programName = ProgramName(argc > 0 ? argv[0] : "paycalc");
  const char* program = programName.c_str();
  OutOfMemoryLine = programName + ": " + OutOfMemoryLine;
  Options options;
  std::optional<std::string> printer, scale, printerStall, jobs;
  const std::pair<std::string_view, std::optional<std::string>*> valueOptions[] = {
      {"--keys", &options.keys},
      {"--screenshot", &options.screenshot},
      {"--at", &options.at},
      {"--record", &options.record},
      {"--printer", &printer},
      {"--scale", &scale},
      {"--batch", &options.batch},
      {"--out", &options.out},
      {"--jobs", &jobs},
      {"--pages", &options.pages},
      {"--printer-timeout", &printerStall}};
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const auto valued = std::find_if(std::begin(valueOptions), std::end(valueOptions),
                                     [&](const auto& option) { return option.first == arg; });
    if (valued != std::end(valueOptions)) {
      if (i + 1 >= argc) return Usage(program, std::string(arg) + " needs a value");
      *valued->second = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--mono") {
      options.mono = true;
    } else if (arg == "--smooth") {
      options.smooth = true;
    } else if (arg == "--fullscreen") {
      options.fullscreen = true;
    } else if (arg == "--desktop") {
      options.desktop = true;
    } else if (arg == "--responsive") {
      options.responsive = true;
    } else if (arg.size() > 2 && arg.substr(0, 2) == "--") {
      return Usage(program, "unknown option " + std::string(arg));
    } else if (!options.haveFirstArgument) {
      options.firstArgument = arg;
      options.haveFirstArgument = true;
    }
  }
  SetReportProgram(programName);
  if (scale) {
    const auto n = WholeNumber(*scale, 1, 8);
    if (!n) return Usage(program, "--scale takes a whole number from 1 to 8");
    options.scale = *n;
  }
  if (printerStall) {
    const auto n = WholeNumber(*printerStall, 1, std::numeric_limits<int>::max());
    if (!n) return Usage(program, "--printer-timeout takes a whole number of milliseconds from 1");
    options.printerStallMs = *n;
  }
  if (jobs) {
    options.jobs = WholeNumber(*jobs, 1, BatchOptions::MaxJobs);
    if (!options.jobs) {
      return Usage(program, "--jobs takes a whole number from 1 to " + std::to_string(BatchOptions::MaxJobs));
    }
  }
  if (options.help) {
    std::printf(HelpText, program, EditionLetter(edition));
    return 0;
  }
  if (options.version) {
    std::printf("%s (pay and tax calculator, edition %c) %s\n", ProgramName(program).c_str(), EditionLetter(edition),
                BuildVersion);
    if (*BuildRevision) std::printf("built from source revision %s\n", BuildRevision);
    return 0;
  }
  if ((options.out || options.jobs) && !options.batch) return Usage(program, "--out and --jobs go with --batch");
  if (options.screenshot && !HasEnding(*options.screenshot, ".png")) {
    return Usage(program,
                 "--screenshot writes PNG pictures only, and " + *options.screenshot + " does not end in .png");
  }
  if (printer) options.printer = *printer;
  if (options.batch) {
    if (options.pages && *options.pages != "printer" && !HasEnding(*options.pages, ".pdf")) {
      return Usage(program,
                   "--pages with --batch takes FILE.pdf or printer, and " + *options.pages + " does not end in .pdf");
    }
    if (printer && options.pages != "printer") return Usage(program, "--printer goes with --pages printer in --batch");
    BatchRequest request;
    request.sheet = *options.batch;
    request.out = options.out;
    request.pages = options.pages;
    if (options.pages == "printer") request.printer = BatchPrinter(options, printer.has_value());
    request.printerStallMs = options.printerStallMs;
    request.jobs = options.jobs;
    return RunBatchFiles(program, edition, request);
  }
  ApplySettings(program, options, printer.has_value(), scale.has_value());
  const bool headlessOnly = options.keys || options.screenshot || options.at || options.record;
  if (headlessOnly && !options.headless) {
    return Usage(program, "--keys, --screenshot, --at and --record go with --headless");
  }
  return options.headless ? RunHeadless(program, options) : RunWindow(program, edition, options);
}

}  // namespace

int Launch(Edition edition, int argc, char** argv) try {
  // Before anything is opened: no file of ours may become standard error.
  OpenMissingStandardDescriptors();
  return LaunchProgram(edition, argc, argv);
} catch (const std::bad_alloc&) {
  return ReportOutOfMemory();
}

}  // namespace paycalc
