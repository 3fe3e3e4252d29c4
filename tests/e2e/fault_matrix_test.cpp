// Every outside fault the programs are known to meet, in every edition, each run
// under a time limit and a memory limit: how it ends, what it says, and that no
// file was damaged or lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "e2e/program_run.h"

namespace paycalc::e2e {
namespace {

namespace fs = std::filesystem;

// A case that hangs is stopped here. Far above what any case takes, also on a busy
// machine, and well below the printer's default stall limit (30 s), which a
// --printer-timeout that was not heeded would run into.
constexpr int TimeLimitMs = 20000;
// The most memory a case may hold at once (its peak resident size).
constexpr long MemoryLimitBytes = 64L << 20;
// Address space is capped as well, so that a runaway case fails fast instead of
// taking the machine's memory. The cap is wider than the memory limit: the
// libraries reserve address space they never touch (a printed page holds 49 MB
// but maps 76 MB), and the PNG encoder of the drawing library crashes instead
// of failing when an allocation is refused.
constexpr unsigned long AddressSpaceCapBytes = 256UL << 20;
#if defined(__SANITIZE_ADDRESS__)
// The sanitizers reserve far more address space than the program uses and their
// shadow memory counts as resident: memory means nothing there.
constexpr bool MemoryLimited = false;
#else
constexpr bool MemoryLimited = true;
#endif

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// The names in a folder, hidden ones included, without the runner's own files.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename();
    if (name != ".stdout" && name != ".stderr") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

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
};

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
  return {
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
}

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

using Param = std::tuple<FaultCase, char>;

class FaultMatrix : public ::testing::TestWithParam<Param> {};

TEST_P(FaultMatrix, EndsInTimeInLittleMemoryAsStated) {
  const auto& [c, edition] = GetParam();
  const std::string dir = FreshFolder(std::string("matrix-") + c.name + "-" + edition);
  const Helper helper = c.setUp(dir);
  if (!c.keys.empty()) WriteText(dir + "/k", c.keys);
  RunLimits limits;
  limits.timeoutMs = TimeLimitMs;
  limits.addressSpaceBytes = MemoryLimited ? AddressSpaceCapBytes : 0;
  limits.fileSizeBytes = c.fileSizeLimit;
  const std::string program = std::string("paycalc_") + edition;
  const ProgramResult r =
      RunProgramLimited(c.withoutPictureBeside ? ProgramWithoutPictureBeside(program) : program, c.args, dir, limits);
  EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
  EXPECT_LT(r.elapsedMs, TimeLimitMs);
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
  EXPECT_EQ(Names(dir), c.folder);
  c.check(dir);
}

INSTANTIATE_TEST_SUITE_P(EveryCaseInEveryEdition, FaultMatrix,
                         ::testing::Combine(::testing::ValuesIn(Cases()), ::testing::Values('a', 'b', 'c')),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  static_cast<char>(std::toupper(std::get<1>(info.param)));
                         });

}  // namespace
}  // namespace paycalc::e2e
