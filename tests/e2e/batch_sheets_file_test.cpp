// The sheets into a regular file, written by many threads at their own offsets, are
// the sheets one thread writes in order, wherever the file stands when the run
// begins; a pipe, a file in append mode and one the reports go into too take them
// in order; a file that cannot take them all ends where the last whole block of
// them ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/program_run.h"

namespace paycalc::e2e {
namespace {

constexpr int TimeLimitMs = 60000;

// Rows of names of every length, a few of them refused: several blocks of sheets of
// differing sizes at eight jobs.
std::string Sheet() {
  std::string sheet = "name,grade,pay,allowance,status,spouse,dependants,higher_rate,deduction_a,deduction_b\n";
  for (int i = 0; i < 60000; ++i) {
    sheet += "Person " + std::string(static_cast<std::size_t>(i % 17), 'x') + std::to_string(i);
    sheet += i % 101 == 0 ? ",12,6980,,1,,,,0,0\n" : ",1,6980,,1,,,,0,0\n";
  }
  return sheet;
}

struct Shell {
  std::string out;  // standard output and error of the commands
  int exitCode;
};

Shell RunShell(const std::string& dir, const std::string& commands) {
  const ProgramResult r = RunInFolder({"/bin/sh", "-c", commands}, dir, {}, TimeLimitMs);
  EXPECT_LT(r.elapsedMs, TimeLimitMs) << commands;
  return {r.out + r.err, r.exitCode};
}

TEST(BatchSheetsFile, ManyThreadsWriteTheFileOneThreadWrites) {
  const std::string dir = FreshFolder("batch-sheets-file");
  WriteText(dir + "/in.csv", Sheet());
  const std::string program = std::string(PAYCALC_APP_DIR) + "/paycalc_a --batch in.csv";
  ASSERT_EQ(RunShell(dir, program + " --jobs 1 2>/dev/null | cat > one.csv").exitCode, 0);
  const std::string one = ReadText(dir + "/one.csv");
  ASSERT_GT(one.size(), 1000000u);

  const struct {
    const char* commands;
    const char* file;
    std::string expected;
  } cases[] = {
      {" --jobs 8 > f.csv", "f.csv", one},
      {" > f.csv", "f.csv", one},
      {" --jobs 8 --out f.csv", "f.csv", one},
      {" --jobs 8 | cat > f.csv", "f.csv", one},
      // The file's position as the run begins, and after it.
      {"(printf 'before\\n'; PROGRAM --jobs 8; printf 'after\\n') > f.csv", "f.csv", "before\n" + one + "after\n"},
      {"printf 'old\\n' > f.csv; PROGRAM --jobs 8 >> f.csv", "f.csv", "old\n" + one},
  };
  for (const auto& c : cases) {
    std::string commands = c.commands;
    if (const std::size_t at = commands.find("PROGRAM"); at != std::string::npos) {
      commands.replace(at, 7, program + " 2>/dev/null");
    } else {
      commands = program + " 2>/dev/null" + commands;
    }
    RunShell(dir, commands);
    EXPECT_TRUE(ReadText(dir + "/" + c.file) == c.expected) << commands;
  }
  // With the reports going into the same file, the two take turns as through a pipe.
  RunShell(dir, program + " --jobs 8 2>&1 | cat > piped.csv");
  RunShell(dir, program + " --jobs 8 > both.csv 2>&1");
  const std::string piped = ReadText(dir + "/piped.csv");
  EXPECT_GT(piped.size(), one.size());
  EXPECT_TRUE(ReadText(dir + "/both.csv") == piped);
}

// A file size limit (4096 blocks of 512 bytes, as the shell counts them) fails a
// write as a full disk would: the run says so, and the file holds the sheets up to
// the end of a block, nothing after it and no gap.
TEST(BatchSheetsFile, AFullFileEndsWhereTheSheetsItTookEnd) {
  const std::string dir = FreshFolder("batch-sheets-full");
  WriteText(dir + "/in.csv", Sheet());
  const std::string program = std::string(PAYCALC_APP_DIR) + "/paycalc_a --batch in.csv";
  ASSERT_EQ(RunShell(dir, program + " --jobs 1 2>/dev/null | cat > one.csv").exitCode, 0);
  const std::string one = ReadText(dir + "/one.csv");
  for (const char* jobs : {"1", "8"}) {
    const Shell shell = RunShell(dir, std::string("ulimit -f 4096; ") + program + " --jobs " + jobs + " > cut.csv");
    EXPECT_EQ(shell.exitCode, 27) << shell.out;
    EXPECT_NE(shell.out.find("cannot write the sheets to standard output: File too large"), std::string::npos)
        << shell.out;
    const std::string cut = ReadText(dir + "/cut.csv");
    EXPECT_LE(cut.size(), 4096u * 512u) << jobs << " jobs";
    EXPECT_GT(cut.size(), 0u) << jobs << " jobs";
    EXPECT_TRUE(one.compare(0, cut.size(), cut) == 0) << jobs << " jobs";
  }
}

}  // namespace
}  // namespace paycalc::e2e
