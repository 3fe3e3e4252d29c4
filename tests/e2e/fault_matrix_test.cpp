// Every outside fault the programs are known to meet, in every edition, each run
// under a time limit and a memory limit: how it ends, what it says, and that no
// file was damaged or lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "e2e/fault_limits.h"
#include "e2e/program_run.h"
#include "support/stand_in_spooler.h"

namespace paycalc::e2e {
namespace {

namespace fs = std::filesystem;

// A case that hangs is stopped here. Far above what any case takes, also on a busy
// machine, and well below the printer's default stall limit (30 s), which a
// --printer-timeout that was not heeded would run into.
constexpr int TimeLimitMs = 20000;

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

void CopyLogo(const std::string& dir) { fs::copy_file(std::string(PAYCALC_APP_DIR) + "/LOGO.PIC", dir + "/LOGO.PIC"); }

// Something a case keeps going while the program runs (a pipe's reader); it ends
// when the case is over.
using Helper = std::shared_ptr<void>;

// The read end of dir/NAME, a named pipe holding at most one page of memory, so
// that a printed page cannot vanish into it whole.
int OpenSmallPipe(const std::string& dir, const char* name) {
  const std::string path = dir + "/" + name;
  if (mkfifo(path.c_str(), 0600) != 0) return -1;
  // Close-on-exec: the program must not inherit a reader of its own.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) fcntl(fd, F_SETPIPE_SZ, 4096);
  return fd;
}

// A named pipe nobody reads.
Helper NoReader(const std::string& dir) {
  mkfifo((dir + "/printer").c_str(), 0600);
  return Helper();
}

// A reader that holds the pipe and never reads.
Helper StalledReader(const std::string& dir) {
  const int fd = OpenSmallPipe(dir, "printer");
  return Helper(nullptr, [fd](void*) { close(fd); });
}

// A reader that takes the first bytes of the page and goes away.
Helper VanishingReader(const std::string& dir) {
  const int fd = OpenSmallPipe(dir, "printer");
  auto reader = std::make_shared<std::thread>([fd] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeLimitMs);
    char first[16];
    while (std::chrono::steady_clock::now() < until) {
      pollfd in{fd, POLLIN, 0};
      poll(&in, 1, 20);
      if (read(fd, first, sizeof first) > 0) break;
    }
    close(fd);
  });
  return Helper(nullptr, [reader](void*) { reader->join(); });
}

struct FaultCase {
  const char* name;
  std::function<Helper(const std::string& dir)> setUp;
  std::vector<std::string> args;
  std::string keys;  // written to the folder as the key script k when not empty
  int exitCode;
  const char* says;  // what the last line on standard error holds; nullptr: nothing said
  // The folder as the run must leave it (the runner's own files aside).
  std::vector<std::string> folder;
  std::function<void(const std::string& dir)> check = [](const std::string&) {};
  unsigned long fileSizeLimit = 0;
  int reportLines = 1;                // lines on standard error when it says something
  bool withoutPictureBeside = false;  // the program run from a folder without LOGO.PIC
  // NAME=VALUE in place of the test's own variables; {dir} is the case's folder and
  // {PATH} the test's search path.
  std::vector<std::string> env = {};
  // A signal sent while the program runs (RunLimits), and how soon after it the
  // program must have ended.
  int signal = 0;
  std::string signalWhen = {};
  int signalAfterMs = 0;
  int endsWithinMsOfSignal = TimeLimitMs;
  std::vector<int> closedDescriptors = {};
  bool unprivileged = false;
  unsigned long addressSpace = 0;  // in place of the usual cap, for a case about running out
  bool exactFolder = true;         // false: check looks at the folder itself
};

// The case c with more set by change: for the fields the table's columns leave out.
FaultCase With(FaultCase c, const std::function<void(FaultCase&)>& change) {
  change(c);
  return c;
}

void ExpectLogoUnchanged(const std::string& dir) {
  EXPECT_TRUE(ReadText(dir + "/LOGO.PIC") == ReadText(std::string(PAYCALC_APP_DIR) + "/LOGO.PIC"));
}

// A LOGO.PIC that is no plain 9008-byte file: the damaged-picture window (one alert
// beep, no tune), Enter, and the end with code 0.
FaultCase DamagedLogo(const char* name, std::function<void(const std::string&)> make) {
  return {name,
          [make](const std::string& dir) {
            make(dir + "/LOGO.PIC");
            return Helper();
          },
          {"--headless", "--keys", "k", "--record", "rec"},
          "{Enter}",
          0,
          nullptr,
          {"LOGO.PIC", "k", "rec"},
          [](const std::string& dir) { EXPECT_EQ(ReadText(dir + "/rec/tones.csv"), "start_ms,hz,ms\n0,440,100\n"); }};
}

void Link(const std::string& path, const char* target) { fs::create_symlink(target, path); }

// A run ended while it printed: no hidden file left beside the page, each of its
// files whole (a file is named only once it is complete). An end the program sees
// (SIGTERM) leaves all three files or none; SIGKILL between the three names can
// leave the first ones only.
void ExpectPageWholeOrAbsent(const std::string& dir, bool killed) {
  const std::vector<std::string> page = {"paycalc-page-001.pdf", "paycalc-page-001.png", "paycalc-page-001.prn"};
  std::vector<std::string> pages;
  for (const std::string& name : Names(dir)) {
    EXPECT_NE(name[0], '.') << "left behind: " << name;
    if (name.rfind("paycalc-page-", 0) == 0) pages.push_back(name);
  }
  if (pages.empty()) return;
  if (!killed) {
    EXPECT_EQ(pages, page);
  }
  ASSERT_LE(pages.size(), page.size());
  EXPECT_TRUE(std::equal(pages.begin(), pages.end(), page.begin())) << pages.size();
  const std::string pdf = ReadText(dir + "/" + page[0]);
  EXPECT_EQ(pdf.substr(pdf.size() < 6 ? 0 : pdf.size() - 6), "%%EOF\n");
}

// A reader that holds the pipe and never reads, and makes the file `stalled` once
// the pipe has held the same bytes for 100 ms: the program is then waiting for
// room (the pipe is full as far as its next write goes).
Helper StalledReaderThatTells(const std::string& dir) {
  const int fd = OpenSmallPipe(dir, "printer");
  auto done = std::make_shared<std::atomic<bool>>(false);
  auto watcher = std::make_shared<std::thread>([fd, dir, done] {
    int held = 0, before = 0, still = 0;
    while (!*done && still < 20) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (ioctl(fd, FIONREAD, &held) != 0) held = 0;
      still = held > 0 && held == before ? still + 1 : 0;
      before = held;
    }
    if (!*done) WriteText(dir + "/stalled", "");
  });
  return Helper(nullptr, [fd, done, watcher](void*) {
    *done = true;
    watcher->join();
    close(fd);
  });
}

// Stand-ins for the spooler's clients in dir/bin, which the case's search path
// puts first.
Helper Spooler(const std::string& dir, const std::string& lpBody, const std::string& lpstatBody) {
  CopyLogo(dir);
  fs::create_directory(dir + "/bin");
  testing::StandInSpooler(dir + "/bin", lpBody, lpstatBody);
  return Helper();
}
const std::vector<std::string> SpoolerFirst = {"PATH={dir}/bin:{PATH}"};

// The client whose numbers pidFile holds has ended, or does within a moment (a
// client ended by the system after this program's death ends a little after it).
void ExpectClientEnded(const std::string& pidFile) {
  EXPECT_TRUE(testing::ProcessesEndSoon(pidFile)) << ReadText(pidFile);
}

// A settings folder {dir}/config whose file name (paycalc/paycalc.conf or
// user-dirs.dirs) is made by make.
std::function<Helper(const std::string&)> ConfigFile(const std::string& name,
                                                     std::function<void(const std::string&)> make) {
  return [name, make](const std::string& dir) {
    CopyLogo(dir);
    fs::create_directories(dir + "/config/paycalc");
    fs::create_directories(dir + "/home");
    make(dir + "/config/" + name);
    return Helper();
  };
}
void MakePipe(const std::string& path) { mkfifo(path.c_str(), 0600); }
void MakeDevZero(const std::string& path) { Link(path, "/dev/zero"); }
void MakeLong(const std::string& path) { WriteText(path, std::string(65 * 1024, '#')); }

std::vector<FaultCase> Cases() {
  const std::vector<std::string> printWith = {"--headless", "--keys", "k", "--record", "rec", "--printer"};
  const auto printing = [&](const std::string& destination, std::vector<std::string> more = {}) {
    std::vector<std::string> args = printWith;
    args.push_back(destination);
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const auto withLogo = [](std::function<Helper(const std::string&)> then) {
    return [then](const std::string& dir) {
      CopyLogo(dir);
      return then(dir);
    };
  };
  const auto none = [](const std::string&) { return Helper(); };
  // Ctrl-P with a printer that is not selected: three alert beeps and the
  // not-ready prompt; Esc gives up, and the program waits for the next key.
  const auto notReady = [](const std::string& dir) {
    const std::string tones = ReadText(dir + "/rec/tones.csv");
    EXPECT_EQ(AlertBeeps(tones), 3) << tones;
    EXPECT_TRUE(ReadText(dir + "/rec/printer.prn").empty());
    ExpectLogoUnchanged(dir);
  };
  std::vector<FaultCase> cases = {
      {"LogoMissing", none, {"--headless"}, "", 2, "LOGO.PIC (looked in ", {}, [](const std::string&) {}, 0, 1, true},
      {"LogoIsAFolder",
       [](const std::string& dir) {
         fs::create_directory(dir + "/LOGO.PIC");
         return Helper();
       },
       {"--headless"},
       "",
       21,
       "LOGO.PIC: Is a directory (error 21)",
       {"LOGO.PIC"}},
      DamagedLogo("LogoIsDevZero", [](const std::string& p) { Link(p, "/dev/zero"); }),
      DamagedLogo("LogoIsDevUrandom", [](const std::string& p) { Link(p, "/dev/urandom"); }),
      DamagedLogo("LogoIsAPipeWithoutWriter", [](const std::string& p) { mkfifo(p.c_str(), 0600); }),
      DamagedLogo("LogoIs3GiB",
                  [](const std::string& p) {
                    WriteText(p, "");
                    fs::resize_file(p, 3ULL << 30);
                  }),
      DamagedLogo("LogoIs9009Bytes", [](const std::string& p) { WriteText(p, std::string(9009, '\xFF')); }),
      {"PrinterPipeWithoutReader",
       withLogo(NoReader),
       printing("file:printer"),
       ToTaxSheet + "{Ctrl-P}{Esc}",
       0,
       nullptr,
       {"LOGO.PIC", "k", "printer", "rec"},
       notReady},
      {"PrinterDeviceWithoutReader",
       withLogo(NoReader),
       printing("device:printer"),
       ToTaxSheet + "{Ctrl-P}{Esc}",
       0,
       nullptr,
       {"LOGO.PIC", "k", "printer", "rec"},
       notReady},
      {"PrinterReaderGoesAway",
       withLogo(VanishingReader),
       printing("file:printer"),
       ToTaxSheet + "{Ctrl-P}{Esc}{Esc}",
       32,
       "write to the printer LPT1 at file:printer: Broken pipe (error 32)",
       {"LOGO.PIC", "k", "printer", "rec"}},
      {"PrinterTakesNothing",
       withLogo(StalledReader),
       printing("device:printer", {"--printer-timeout", "300"}),
       ToTaxSheet + "{Ctrl-P}{Esc}{Esc}",
       110,
       "write to the printer LPT1 at device:printer: Connection timed out",
       {"LOGO.PIC", "k", "printer", "rec"}},
      {"PrinterDeviceIsAPlainFile",
       withLogo([](const std::string& dir) {
         WriteText(dir + "/plain.prn", "kept as it was");
         return Helper();
       }),
       printing("device:plain.prn"),
       "{Enter}",
       64,
       "use file:plain.prn",
       {"LOGO.PIC", "k", "plain.prn"},
       [](const std::string& dir) { EXPECT_EQ(ReadText(dir + "/plain.prn"), "kept as it was"); }},
      {"PrinterFolderMissing",
       withLogo(none),
       printing("file:nowhere/out.prn"),
       "{Enter}",
       2,
       "\"file:nowhere/out.prn\": cannot open nowhere/out.prn",
       {"LOGO.PIC", "k"}},
      {"PrinterFileIsAFolder",
       withLogo([](const std::string& dir) {
         fs::create_directory(dir + "/out");
         return Helper();
       }),
       printing("file:out"),
       "{Enter}",
       21,
       "Is a directory",
       {"LOGO.PIC", "k", "out"}},
      // A full disk, made by a file size limit: a larger write fails as on a full
      // disk (EFBIG instead of ENOSPC) without any privilege.
      {"PagesOnAFullDisk",
       withLogo([](const std::string& dir) {
         WriteText(dir + "/paycalc-page-001.pdf", "an earlier page");
         return Helper();
       }),
       {"--headless", "--keys", "k"},
       ToTaxSheet + "{Ctrl-P}{Esc}{Esc}",
       27,
       "write to the printer LPT1 at pdf: File too large (error 27)",
       {"LOGO.PIC", "k", "paycalc-page-001.pdf"},
       [](const std::string& dir) { EXPECT_EQ(ReadText(dir + "/paycalc-page-001.pdf"), "an earlier page"); },
       16 * 1024},
      {"UnknownOption",
       withLogo(none),
       {"--headless", "--frobnicate"},
       "",
       64,
       "unknown option --frobnicate",
       {"LOGO.PIC"}},
      {"BadPrinterTimeout",
       withLogo(none),
       {"--headless", "--printer-timeout", "soon"},
       "",
       64,
       "--printer-timeout",
       {"LOGO.PIC"}},
      {"MalformedKeyScript",
       withLogo(none),
       {"--headless", "--keys", "k"},
       "{Space}\n12{Entr}",
       64,
       "line 2, column 3",
       {"LOGO.PIC", "k"}},
      {"BatchSheetHostile",
       [](const std::string& dir) {
         WriteText(dir + "/in.csv",
                   "name,grade,pay,allowance,status,spouse,dependants,higher_rate,deduction_a,deduction_b\n"
                   "Huge,1," +
                       std::string(10 << 20, '9') + ",,1,,,,0,0\n" + "Nul,1,69" + std::string(1, '\0') +
                       "80,,1,,,,0,0\n" +
                       "\"Open,1,6980,,1,,,,0,0\n"
                       "Fine,1,6980,,1,,,,0,0\n");
         return Helper();
       },
       {"--batch", "in.csv", "--out", "out.csv"},
       "",
       1,
       "rows computed: 1, rows refused: 3",
       {"in.csv", "out.csv"},
       [](const std::string& dir) {
         const std::string err = ReadText(dir + "/.stderr");
         EXPECT_EQ(err,
                   "line 2: row: longer than 1048576 bytes\n"
                   "line 3: pay: holds a character other than digits, '-' and '.' (69\\x0080)\n"
                   "line 4: row: a quoted field is not closed on its line\n"
                   "rows computed: 1, rows refused: 3\n");
         EXPECT_NE(ReadText(dir + "/out.csv").find("\nFine,"), std::string::npos);
       },
       0,
       4},
  };
  const std::string readyQueue = testing::ReadyQueueWords("office");
  const std::vector<std::string> spoolerArgs = {"--headless", "--keys", "k", "--printer", "cups:office"};
  // A question to the spooler that never comes back: the queue does not answer
  // (not selected, said once), start-up goes on after the time limit and the client
  // is ended.
  cases.push_back(
      With({"SpoolerQuestionHangs",
            [](const std::string& dir) {
              return Spooler(dir, "cat > /dev/null\n", testing::HangingClient(dir + "/lpstat.pid", true));
            },
            spoolerArgs,
            "{Space}",
            0,
            "the print spooler does not answer for cups:office; the printer counts as not ready until it does",
            {"LOGO.PIC", "bin", "k", "lpstat.pid"},
            [](const std::string& dir) { ExpectClientEnded(dir + "/lpstat.pid"); }},
           [&](FaultCase& c) { c.env = SpoolerFirst; }));
  cases.push_back(
      With({"SpoolerQuestionNeverEnds",
            [](const std::string& dir) { return Spooler(dir, "cat > /dev/null\n", testing::EndlessClient()); },
            printing("cups:office"),
            ToTaxSheet + "{Ctrl-P}{Esc}",
            0,
            "the print spooler does not answer for cups:office; the printer counts as not ready until it does",
            {"LOGO.PIC", "bin", "k", "rec"},
            notReady},
           [&](FaultCase& c) { c.env = SpoolerFirst; }));
  // An end signal while a client runs ends the program at once, and the client and
  // what it started with it; SIGKILL cannot be caught, but the client still ends.
  for (const auto& [name, signal] :
       {std::pair{"SigtermDuringSpoolerQuestion", SIGTERM}, std::pair{"SigintDuringSpoolerQuestion", SIGINT},
        std::pair{"SighupDuringSpoolerQuestion", SIGHUP}, std::pair{"SigkillDuringSpoolerQuestion", SIGKILL}}) {
    const bool killed = signal == SIGKILL;
    cases.push_back(With({name,
                          [killed](const std::string& dir) {
                            return Spooler(dir, "cat > /dev/null\n",
                                           testing::HangingClient(dir + "/lpstat.pid", !killed));
                          },
                          spoolerArgs,
                          "{Space}",
                          killed ? -1 : 0,
                          nullptr,
                          {"LOGO.PIC", "bin", "k", "lpstat.pid"},
                          [](const std::string& dir) { ExpectClientEnded(dir + "/lpstat.pid"); }},
                         [&, signal](FaultCase& c) {
                           c.env = SpoolerFirst;
                           c.signal = signal;
                           c.signalWhen = "lpstat.pid";
                           c.endsWithinMsOfSignal = 5000;
                         }));
  }
  // A page's hand-over that never ends is cut off at the printer timeout, and after
  // a few seconds without one: not after the 30 s default, which the case's hang
  // bound would run into.
  for (const auto& [name, timeout] :
       {std::pair<const char*, std::vector<std::string>>{"SpoolerJobHangs", {"--printer-timeout", "300"}},
        {"SpoolerPageHangsAtTheDefaultTimeout", {}}}) {
    cases.push_back(With({name,
                          [readyQueue](const std::string& dir) {
                            return Spooler(dir, testing::HangingClient(dir + "/lp.pid", true), readyQueue);
                          },
                          printing("cups:office", timeout),
                          ToTaxSheet + "{Ctrl-P}{Esc}{Esc}",
                          110,
                          "write to the printer LPT1 at cups:office: Connection timed out (error 110)",
                          {"LOGO.PIC", "bin", "k", "lp.pid", "rec"},
                          [](const std::string& dir) { ExpectClientEnded(dir + "/lp.pid"); }},
                         [&](FaultCase& c) { c.env = SpoolerFirst; }));
  }
  // Settings and folder-list files that are no small plain file: one line, and the
  // program starts as if they were not there.
  const std::vector<std::string> configHere = {"XDG_CONFIG_HOME={dir}/config", "HOME={dir}/home"};
  for (const auto& [name, make, says] :
       {std::tuple{"SettingsIsAPipe", &MakePipe, "paycalc.conf: not a plain file (a pipe or a device): not read"},
        std::tuple{"SettingsIsDevZero", &MakeDevZero, "paycalc.conf: not a plain file (a pipe or a device): not read"},
        std::tuple{"SettingsLongerThan64KiB", &MakeLong, "paycalc.conf: longer than 64 KiB: not read (skipped)"}}) {
    cases.push_back(With(
        {name, ConfigFile("paycalc/paycalc.conf", make), {"--headless"}, "", 0, says, {"LOGO.PIC", "config", "home"}},
        [&](FaultCase& c) { c.env = configHere; }));
  }
  for (const auto& [name, make, says] :
       {std::tuple{"UserDirsIsAPipe", &MakePipe, "user-dirs.dirs: not a plain file (a pipe or a device): not read"},
        std::tuple{"UserDirsIsDevZero", &MakeDevZero, "user-dirs.dirs: not a plain file (a pipe or a device)"},
        std::tuple{"UserDirsLongerThan64KiB", &MakeLong, "user-dirs.dirs: longer than 64 KiB: not read"}}) {
    cases.push_back(With({name,
                          ConfigFile("user-dirs.dirs", make),
                          {"--headless", "--printer", "pdf:@documents"},
                          "",
                          0,
                          says,
                          {"LOGO.PIC", "config", "home"}},
                         [&](FaultCase& c) { c.env = configHere; }));
  }
  // A printer that stops taking bytes, with a stall limit of ten minutes: SIGTERM
  // still ends the program at once.
  cases.push_back(With({"SigtermWhilePrinterTakesNothing",
                        withLogo(StalledReaderThatTells),
                        printing("device:printer", {"--printer-timeout", "600000"}),
                        ToTaxSheet + "{Ctrl-P}{Esc}{Esc}",
                        0,
                        nullptr,
                        {"LOGO.PIC", "k", "printer", "rec", "stalled"}},
                       [](FaultCase& c) {
                         c.signal = SIGTERM;
                         c.signalWhen = "stalled";
                         c.endsWithinMsOfSignal = 5000;
                       }));
  // Key scripts: no larger than 8 MiB however they are made, read in one pass, and
  // usage errors for what cannot be a script.
  const std::vector<std::string> keysFromK = {"--headless", "--keys", "k"};
  cases.push_back({"KeysFromDevZero",
                   withLogo([](const std::string& dir) {
                     Link(dir + "/k", "/dev/zero");
                     return Helper();
                   }),
                   keysFromK,
                   "",
                   64,
                   "key script k: longer than 8 MiB",
                   {"LOGO.PIC", "k"}});
  cases.push_back({"KeysAFolder",
                   withLogo([](const std::string& dir) {
                     fs::create_directory(dir + "/k");
                     return Helper();
                   }),
                   keysFromK,
                   "",
                   64,
                   "key script k: is a folder, not a file",
                   {"LOGO.PIC", "k"}});
  // Made by the case, not kept in the table: every copy of the table would hold it,
  // and the test process's size is where a run's peak memory is counted from.
  cases.push_back({"KeysOneLineOf800000",
                   withLogo([](const std::string& dir) {
                     std::string line;
                     for (int i = 0; i < 800'000; ++i) line += "{Space}";
                     WriteText(dir + "/k", line + "{Entr}");
                     return Helper();
                   }),
                   keysFromK,
                   "",
                   64,
                   "key script k: line 1, column 5600001: unknown key {Entr}",
                   {"LOGO.PIC", "k"}});
  cases.push_back({"KeysWaitPastTheClock",
                   withLogo(none),
                   keysFromK,
                   "{Space}\n{wait 50000000}{wait 40000000}x",
                   64,
                   "key script k: line 2, column 16: the waits add up to more than",
                   {"LOGO.PIC", "k"}});
  for (const auto& [name, at] :
       {std::pair{"AtNegativeHour", "2001-11-19 -1:00:00"}, std::pair{"AtNegativeSecond", "2001-11-19 10:00:-1"}}) {
    cases.push_back({name, withLogo(none), {"--headless", "--at", at}, "", 64, "--at wants", {"LOGO.PIC"}});
  }
  // A key script from a pipe whose writer never writes nor closes: an end signal
  // ends the wait, and the program, as asked.
  cases.push_back(With({"SigtermWhileKeysPipeWaits",
                        withLogo([](const std::string& dir) {
                          mkfifo((dir + "/k").c_str(), 0600);
                          const int writer = open((dir + "/k").c_str(), O_RDWR | O_CLOEXEC);
                          return Helper(nullptr, [writer](void*) { close(writer); });
                        }),
                        keysFromK,
                        "",
                        0,
                        nullptr,
                        {"LOGO.PIC", "k"}},
                       [](FaultCase& c) {
                         c.signal = SIGTERM;
                         c.signalAfterMs = 300;
                         c.endsWithinMsOfSignal = 5000;
                       }));
  // A pages folder the program may not write into (as an unprivileged user).
  cases.push_back(With({"PagesFolderUnwritable",
                        withLogo([](const std::string& dir) {
                          fs::create_directory(dir + "/ro");
                          chmod((dir + "/ro").c_str(), 0555);
                          return Helper();
                        }),
                        {"--headless", "--printer", "pdf:ro"},
                        "",
                        13,
                        "/ro: Permission denied",
                        {"LOGO.PIC", "ro"},
                        [](const std::string& dir) { EXPECT_TRUE(fs::is_empty(dir + "/ro")); }},
                       [](FaultCase& c) { c.unprivileged = true; }));
  // The record on a full disk (the start-up tune's tones are more than the limit):
  // the error number, one line, the old tones.csv as it was and no temporary.
  cases.push_back({"RecordOnAFullDisk",
                   withLogo([](const std::string& dir) {
                     fs::create_directory(dir + "/rec");
                     WriteText(dir + "/rec/tones.csv", "old tones");
                     return Helper();
                   }),
                   {"--headless", "--keys", "k", "--record", "rec"},
                   "{wait 75000}{Space}",
                   27,
                   "cannot write rec/tones.csv: File too large (error 27)",
                   {"LOGO.PIC", "k", "rec"},
                   [](const std::string& dir) {
                     EXPECT_EQ(ReadText(dir + "/rec/tones.csv"), "old tones");
                     EXPECT_EQ(Names(dir + "/rec"), (std::vector<std::string>{"printer.prn", "tones.csv"}));
                   },
                   256});
  // Standard error closed: the printer's file must not become it, or the report of
  // the bad script would be written into the printer stream.
  cases.push_back(With({"StandardErrorClosed",
                        withLogo(none),
                        {"--headless", "--keys", "k", "--printer", "file:out.prn"},
                        "{Space}\n12{Entr}",
                        64,
                        nullptr,
                        {"LOGO.PIC", "k", "out.prn"},
                        [](const std::string& dir) { EXPECT_EQ(ReadText(dir + "/out.prn"), ""); }},
                       [](FaultCase& c) { c.closedDescriptors = {2}; }));
  // Killed while the page is written: the page is there whole or not at all, and no
  // hidden file is left (more kills in KilledWhilePrinting below).
  cases.push_back(With({"SigkillWhilePrinting",
                        withLogo(none),
                        {"--headless", "--keys", "k"},
                        ToTaxSheet + "{Ctrl-P}{Esc}{Esc}",
                        -1,
                        nullptr,
                        {},
                        [](const std::string& dir) { ExpectPageWholeOrAbsent(dir, true); }},
                       [](FaultCase& c) {
                         c.signal = SIGKILL;
                         c.signalAfterMs = 15;
                         c.exactFolder = false;
                       }));
  if (MemoryLimited) {
    // Too little memory for the page: ENOMEM, one line, no page file.
    cases.push_back(With({"OutOfMemoryWhilePrinting",
                          withLogo(none),
                          {"--headless", "--keys", "k"},
                          ToTaxSheet + "{Ctrl-P}{Esc}{Esc}",
                          12,
                          "Cannot allocate memory (error 12)",
                          {"LOGO.PIC", "k"}},
                         [](FaultCase& c) { c.addressSpace = 26UL << 20; }));
  }
  return cases;
}

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

using Param = std::tuple<FaultCase, char>;

class FaultMatrix : public ::testing::TestWithParam<Param> {};

// {dir} and {PATH} in a case's variables.
std::vector<std::string> Variables(const std::vector<std::string>& env, const std::string& dir) {
  std::vector<std::string> filled;
  const char* path = std::getenv("PATH");
  for (std::string entry : env) {
    for (const auto& [mark, value] :
         {std::pair<std::string, std::string>{"{dir}", dir}, {"{PATH}", path ? path : ""}}) {
      for (std::size_t at = entry.find(mark); at != std::string::npos; at = entry.find(mark))
        entry.replace(at, mark.size(), value);
    }
    filled.push_back(entry);
  }
  return filled;
}

TEST_P(FaultMatrix, EndsInTimeInLittleMemoryAsStated) {
  const auto& [c, edition] = GetParam();
  const std::string dir = FreshFolder(std::string("matrix-") + c.name + "-" + edition);
  const Helper helper = c.setUp(dir);
  if (!c.keys.empty()) WriteText(dir + "/k", c.keys);
  RunLimits limits;
  limits.timeoutMs = TimeLimitMs;
  limits.addressSpaceBytes = c.addressSpace != 0 ? c.addressSpace : MemoryLimited ? AddressSpaceCapBytes : 0;
  limits.fileSizeBytes = c.fileSizeLimit;
  limits.signal = c.signal;
  limits.signalWhen = c.signalWhen;
  limits.signalAfterMs = c.signalAfterMs;
  limits.closedDescriptors = c.closedDescriptors;
  limits.unprivileged = c.unprivileged;
  const std::string program = std::string("paycalc_") + edition;
  const ProgramResult r = RunProgramLimited(c.withoutPictureBeside ? ProgramWithoutPictureBeside(program) : program,
                                            c.args, dir, limits, Variables(c.env, dir));
  EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
  EXPECT_LT(r.elapsedMs, TimeLimitMs);
  RecordProperty("elapsed_ms", static_cast<int>(r.elapsedMs));
  RecordProperty("peak_kb", static_cast<int>(r.peakMemoryKb));
  if (c.signal != 0) {
    ASSERT_GE(r.signalledAtMs, 0) << "the run ended before it was signalled";
    EXPECT_LT(r.elapsedMs - r.signalledAtMs, c.endsWithinMsOfSignal);
    EXPECT_EQ(r.endSignal, c.signal == SIGKILL ? SIGKILL : 0);
  }
  if (MemoryLimited) {
    EXPECT_LT(r.peakMemoryKb * 1024L, MemoryLimitBytes);
  }
  if (c.says != nullptr) {
    EXPECT_EQ(Lines(r.err), c.reportLines) << r.err;
    const std::size_t last = r.err.size() < 2 ? 0 : r.err.rfind('\n', r.err.size() - 2) + 1;
    EXPECT_NE(r.err.find(c.says, last), std::string::npos) << r.err;
  } else {
    EXPECT_EQ(r.err, "");
  }
  if (c.exactFolder) {
    EXPECT_EQ(Names(dir), c.folder);
  }
  c.check(dir);
}

// Killed at moments spread over the page's writing, twenty times: never a hidden
// file left, never part of a page.
TEST(FaultMatrixKills, KilledWhilePrintingLeavesPagesWholeOrAbsent) {
  for (int kill = 0; kill < 20; ++kill) {
    const std::string dir = FreshFolder("matrix-kills-" + std::to_string(kill));
    CopyLogo(dir);
    WriteText(dir + "/k", ToTaxSheet + "{Ctrl-P}{Esc}{Esc}");
    RunLimits limits;
    limits.timeoutMs = TimeLimitMs;
    limits.signal = kill % 2 == 0 ? SIGKILL : SIGTERM;
    limits.signalAfterMs = 5 + kill * 3;
    RunProgramLimited("paycalc_a", {"--headless", "--keys", "k"}, dir, limits);
    ExpectPageWholeOrAbsent(dir, limits.signal == SIGKILL);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryCaseInEveryEdition, FaultMatrix,
                         ::testing::Combine(::testing::ValuesIn(Cases()), ::testing::Values('a', 'b', 'c')),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  static_cast<char>(std::toupper(std::get<1>(info.param)));
                         });

}  // namespace
}  // namespace paycalc::e2e
