#include "run_window.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/platform.h"
#include "run_support.h"
#ifdef PAYCALC_HAVE_SDL
#include "platform/sdl/sdl_host.h"
#endif

namespace paycalc {

namespace {

#ifdef PAYCALC_HAVE_SDL
// The three editions side by side on a desktop tell themselves apart by the title.
std::string WindowTitle(Edition edition, bool mono) {
  std::string title = std::string("Pay and tax calculator - edition ") + EditionLetter(edition);
  if (mono) title += " (monochrome display)";
  return title;
}
#endif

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

}  // namespace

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
  const auto printer = OpenPrinter(program, options, [shown](const std::string& pdf) {
    shown->ShowNotice("page kept as " + pdf, NoticeSeconds);
    shown->AnnouncePage(pdf);
  });
  if (!printer) return printer.error().number;
  host->SetPauses(PausePolicy{options.responsive});
  host->SetPrinter(printer->get());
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

}  // namespace paycalc
