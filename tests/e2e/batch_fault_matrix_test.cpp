// The outside faults a --batch run meets, in every edition, each under a time limit
// and a memory limit: how it ends, what it says last, and that every file is as it
// was or whole, with nothing left beside it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "e2e/fault_limits.h"
#include "e2e/program_run.h"

extern char** environ;

namespace paycalc::e2e {
namespace {

namespace fs = std::filesystem;

// A case or a signalled run that hangs is stopped here; how fast a sheet is computed
// is measured in bench/, and a busy machine takes what it takes.
constexpr int TimeLimitMs = 60000;

constexpr const char* Header =
    "name,grade,pay,allowance,status,spouse,dependants,higher_rate,deduction_a,deduction_b\n";
constexpr const char* Row = "Somchai,1,6980,,1,,,,0,0\n";
constexpr const char* OldSheets = "the sheets of an earlier run\n";

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

std::string Rows(int count) {
  std::string sheet = Header;
  for (int i = 0; i < count; ++i) sheet += Row;
  return sheet;
}

// Something a case keeps going while the program runs; it ends with the case.
using Helper = std::shared_ptr<void>;

// dir/NAME a named pipe whose reader takes a little and goes away.
Helper VanishingReader(const std::string& dir, const char* name) {
  const std::string path = dir + "/" + name;
  mkfifo(path.c_str(), 0600);
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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

struct BatchFault {
  const char* name;
  std::function<Helper(const std::string& dir)> setUp;
  std::vector<std::string> args;
  int exitCode;
  const char* says;  // what the last line on standard error holds
  int reportLines;   // lines on standard error
  // The folder as the run must leave it (the runner's own files aside).
  std::vector<std::string> folder;
  std::function<void(const std::string& dir)> check = [](const std::string&) {};
  unsigned long fileSizeLimit = 0;
  // The address space the case has where memory is limited (0: as much as it asks).
  unsigned long addressSpace = AddressSpaceCapBytes;
  // The fault is the address space itself: a build that cannot limit it skips the case.
  bool faultIsTheLimit = false;
};

// Rows of a million commas, each a row of a million and one fields.
std::function<Helper(const std::string&)> MillionCommaRows() {
  return [](const std::string& dir) {
    std::string sheet = Header;
    for (int i = 0; i < 40; ++i) sheet += std::string(1000000, ',') + "\n";
    WriteText(dir + "/in.csv", sheet);
    return Helper();
  };
}

void ExpectCommaRowsRefused(const std::string& dir) {
  const std::string err = ReadText(dir + "/.stderr");
  EXPECT_EQ(err.substr(0, 50), "line 2: row: has 1000001 fields, the header has 10");
  EXPECT_EQ(Lines(ReadText(dir + "/out.csv")), 1);
}

// in.csv holding the sheet, and an earlier run's out.csv.
std::function<Helper(const std::string&)> SheetAndOldOut(std::string sheet) {
  return [sheet](const std::string& dir) {
    WriteText(dir + "/in.csv", sheet);
    WriteText(dir + "/out.csv", OldSheets);
    return Helper();
  };
}

void ExpectOldOut(const std::string& dir) { EXPECT_EQ(ReadText(dir + "/out.csv"), OldSheets); }

void ExpectInputKept(const std::string& dir) { EXPECT_EQ(ReadText(dir + "/in.csv"), Rows(1)); }

std::vector<BatchFault> Cases() {
  const auto sheet = [](const std::string& dir) {
    WriteText(dir + "/in.csv", Rows(1));
    return Helper();
  };
  return {
      // Outputs that would overwrite the input or each other: refused before any is opened.
      {"OutIsTheInput",
       sheet,
       {"--batch", "in.csv", "--out", "in.csv"},
       64,
       "--out in.csv is the sheet --batch reads: nothing was written",
       1,
       {"in.csv"},
       ExpectInputKept},
      {"OutIsTheInputSpelledOtherwise",
       [](const std::string& dir) {
         fs::create_directory(dir + "/sub");
         WriteText(dir + "/in.csv", Rows(1));
         return Helper();
       },
       {"--batch", "in.csv", "--out", "sub/../in.csv"},
       64,
       "is the sheet --batch reads",
       1,
       {"in.csv", "sub"},
       ExpectInputKept},
      {"OutIsALinkToTheInput",
       [](const std::string& dir) {
         WriteText(dir + "/in.csv", Rows(1));
         fs::create_symlink("in.csv", dir + "/link.csv");
         return Helper();
       },
       {"--batch", "in.csv", "--out", "link.csv"},
       64,
       "--out link.csv is the sheet --batch reads",
       1,
       {"in.csv", "link.csv"},
       ExpectInputKept},
      {"PagesIsTheInput",
       [](const std::string& dir) {
         WriteText(dir + "/in.pdf", Rows(1));
         return Helper();
       },
       {"--batch", "in.pdf", "--pages", "in.pdf"},
       64,
       "--pages in.pdf is the sheet --batch reads",
       1,
       {"in.pdf"},
       [](const std::string& dir) { EXPECT_EQ(ReadText(dir + "/in.pdf"), Rows(1)); }},
      {"OutAndPagesOneNewFile",
       sheet,
       {"--batch", "in.csv", "--out", "x.pdf", "--pages", "./x.pdf"},
       64,
       "--out x.pdf and --pages ./x.pdf name the same file",
       1,
       {"in.csv"}},
      {"OutAndPagesHardLinked",
       [](const std::string& dir) {
         WriteText(dir + "/in.csv", Rows(1));
         WriteText(dir + "/a.pdf", "kept");
         fs::create_hard_link(dir + "/a.pdf", dir + "/b.pdf");
         return Helper();
       },
       {"--batch", "in.csv", "--out", "a.pdf", "--pages", "b.pdf"},
       64,
       "name the same file",
       1,
       {"a.pdf", "b.pdf", "in.csv"},
       [](const std::string& dir) { EXPECT_EQ(ReadText(dir + "/a.pdf"), "kept"); }},
      {"PrinterFileIsTheInput",
       sheet,
       {"--batch", "in.csv", "--pages", "printer", "--printer", "file:in.csv"},
       64,
       "--printer in.csv is the sheet --batch reads",
       1,
       {"in.csv"},
       ExpectInputKept},
      // Sheets that are not made whole leave the earlier run's file as it was.
      {"WrongHeaderKeepsTheOldSheets",
       SheetAndOldOut("name,pay\nA,1\n"),
       {"--batch", "in.csv", "--out", "out.csv"},
       2,
       "rows computed: 0, rows refused: 0",
       2,
       {"in.csv", "out.csv"},
       ExpectOldOut},
      {"SheetsOnAFullDisk",
       SheetAndOldOut(Rows(2000)),
       {"--batch", "in.csv", "--out", "out.csv"},
       27,
       "cannot write the sheets to out.csv: File too large",
       2,
       {"in.csv", "out.csv"},
       ExpectOldOut,
       16 * 1024},
      {"SheetsToDevFull",
       sheet,
       {"--batch", "in.csv", "--out", "/dev/full"},
       28,
       "cannot write the sheets to /dev/full: No space left on device",
       2,
       {"in.csv"}},
      {"SheetsInAMissingFolder",
       sheet,
       {"--batch", "in.csv", "--out", "nowhere/out.csv"},
       2,
       "cannot write the sheets to nowhere/out.csv: No such file or directory",
       1,
       {"in.csv"}},
      {"SheetsReaderGoesAway",
       [](const std::string& dir) {
         WriteText(dir + "/in.csv", Rows(200000));
         return VanishingReader(dir, "pipe");
       },
       {"--batch", "in.csv", "--out", "pipe", "--jobs", "1"},
       32,
       "cannot write the sheets to pipe: Broken pipe",
       2,
       {"in.csv", "pipe"}},
      // Memory: bounded whatever the rows and the jobs, and its lack reported.
      {"MillionCommaRows15Jobs",
       MillionCommaRows(),
       {"--batch", "in.csv", "--out", "out.csv", "--jobs", "15"},
       1,
       "rows computed: 0, rows refused: 40",
       41,
       {"in.csv", "out.csv"},
       ExpectCommaRowsRefused},
      // 64 threads' stacks are more than the usual cap: here they all start.
      {"MillionCommaRows64Jobs",
       MillionCommaRows(),
       {"--batch", "in.csv", "--out", "out.csv", "--jobs", "64"},
       1,
       "rows computed: 0, rows refused: 40",
       41,
       {"in.csv", "out.csv"},
       ExpectCommaRowsRefused,
       0,
       0},
      {"ThreadsCannotAllStart",
       SheetAndOldOut(Rows(20000)),
       {"--batch", "in.csv", "--out", "out.csv", "--jobs", "64"},
       0,
       "rows computed: 20000, rows refused: 0",
       2,
       {"in.csv", "out.csv"},
       [](const std::string& dir) {
         const std::string err = ReadText(dir + "/.stderr");
         EXPECT_EQ(err.rfind("computing on ", 0), 0u) << err;
         EXPECT_NE(err.find(" threads of the 64 asked for: the system would start no more\n"), std::string::npos);
         const std::string out = ReadText(dir + "/out.csv");
         EXPECT_EQ(Lines(out), 20001);
         EXPECT_EQ(out.substr(out.rfind('\n', out.size() - 2) + 1, 14), "Somchai,85440,");
       },
       0,
       AddressSpaceCapBytes,
       true},
      {"OutOfMemory",
       SheetAndOldOut(Rows(200000)),
       {"--batch", "in.csv", "--out", "out.csv", "--jobs", "64"},
       12,
       "out of memory: the batch of in.csv stopped: Cannot allocate memory",
       3,
       {"in.csv", "out.csv"},
       ExpectOldOut,
       0,
       34UL << 20,
       true},
      // Input that would mislead a reader of the sheets.
      {"MisleadingNames",
       SheetAndOldOut(std::string(Header) +
                      "\"=HYPERLINK(\"\"x\"\")\",1,6980,,1,,,,0,0\n\"Som\nchai\",1,6980,,1,,,,0,0\n"),
       {"--batch", "in.csv", "--out", "out.csv"},
       1,
       "rows computed: 1, rows refused: 2",
       3,
       {"in.csv", "out.csv"},
       [](const std::string& dir) {
         const std::string out = ReadText(dir + "/out.csv");
         EXPECT_NE(out.find("\n\"'=HYPERLINK(\"\"x\"\")\",85440,"), std::string::npos) << out;
         EXPECT_EQ(out.find("chai"), std::string::npos) << out;
       }},
  };
}

// A run reading a pipe, ended by a signal after it has written sheets of the rows
// it had: the earlier run's file stays as it was, and nothing is left beside it.
TEST(BatchSignals, ARunEndedHalfWayLeavesTheOldSheetsAndNothingElse) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
    const std::string dir = FreshFolder("batch-signal-" + std::to_string(signal));
    WriteText(dir + "/out.csv", OldSheets);
    int rows[2];
    ASSERT_EQ(pipe2(rows, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, rows[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string program = std::string(PAYCALC_APP_DIR) + "/paycalc_a";
    const std::string out = dir + "/out.csv";
    std::vector<std::string> args = {program, "--batch", "/dev/stdin", "--out", out};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(rows[0]);
    // More than a block of rows, so that some are computed and written; the pipe
    // stays open, and the run waits for the rest.
    const std::string sheet = Rows(40000);
    ASSERT_EQ(write(rows[1], sheet.data(), sheet.size()), static_cast<ssize_t>(sheet.size()));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto signalled = std::chrono::steady_clock::now();
    kill(pid, signal);
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(pid, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() - signalled < std::chrono::milliseconds(TimeLimitMs))
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (ended == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    close(rows[1]);
    EXPECT_EQ(ended, pid) << "signal " << signal << " did not end the run";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "signal " << signal;
    EXPECT_EQ(Names(dir), std::vector<std::string>{"out.csv"}) << "signal " << signal;
    EXPECT_EQ(ReadText(out), OldSheets) << "signal " << signal;
  }
}

// generator | paycalc --batch /dev/stdin | head -1: the run stops at its first write
// after the reader went away, and with it the generator.
TEST(BatchSignals, APipelineWhoseReaderGoesAwayEndsAtOnce) {
  const std::string dir = FreshFolder("batch-pipeline");
  const std::string program = std::string(PAYCALC_APP_DIR) + "/paycalc_a";
  const std::string line = "(printf '" + std::string(Header).substr(0, std::string(Header).size() - 1) +
                           "\\n'; yes 'Somchai,1,6980,,1,,,,0,0') | (" + program +
                           " --batch /dev/stdin; echo \"exit $?\" >&2) | head -1";
  const ProgramResult r = RunInFolder({"/bin/sh", "-c", line}, dir, {}, TimeLimitMs);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_LT(r.elapsedMs, TimeLimitMs);
  EXPECT_EQ(r.out.substr(0, 16), "name,yearly_pay,");
  EXPECT_EQ(Lines(r.out), 1);
  EXPECT_NE(r.err.find("paycalc_a: cannot write the sheets to standard output: Broken pipe\nexit 32\n"),
            std::string::npos)
      << r.err;
}

void PrintTo(const BatchFault& c, std::ostream* os) { *os << c.name; }

using Param = std::tuple<BatchFault, char>;

class BatchFaultMatrix : public ::testing::TestWithParam<Param> {};

TEST_P(BatchFaultMatrix, EndsInTimeInLittleMemoryAsStated) {
  const auto& [c, edition] = GetParam();
  if (c.faultIsTheLimit && !MemoryLimited) GTEST_SKIP() << "this build cannot limit its address space";
  const std::string dir = FreshFolder(std::string("batch-matrix-") + c.name + "-" + edition);
  const Helper helper = c.setUp(dir);
  RunLimits limits;
  limits.timeoutMs = TimeLimitMs;
  limits.addressSpaceBytes = MemoryLimited ? c.addressSpace : 0;
  limits.fileSizeBytes = c.fileSizeLimit;
  const ProgramResult r = RunProgramLimited(std::string("paycalc_") + edition, c.args, dir, limits);
  EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
  EXPECT_LT(r.elapsedMs, TimeLimitMs);
  if (MemoryLimited) {
    EXPECT_LT(r.peakMemoryKb * 1024L, MemoryLimitBytes);
  }
  EXPECT_EQ(Lines(r.err), c.reportLines) << r.err;
  const std::size_t last = r.err.size() < 2 ? 0 : r.err.rfind('\n', r.err.size() - 2) + 1;
  EXPECT_NE(r.err.find(c.says, last), std::string::npos) << r.err;
  EXPECT_EQ(Names(dir), c.folder);
  c.check(dir);
}

INSTANTIATE_TEST_SUITE_P(EveryCaseInEveryEdition, BatchFaultMatrix,
                         ::testing::Combine(::testing::ValuesIn(Cases()), ::testing::Values('a', 'b', 'c')),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  static_cast<char>(std::toupper(std::get<1>(info.param)));
                         });

}  // namespace
}  // namespace paycalc::e2e
