// The programs facing what goes wrong outside them: missing or unreadable files,
// printers that are not there or fail, bad command lines and key scripts.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/program_run.h"

namespace paycalc::e2e {
namespace {

// Counts newline characters, not pieces of text: "a\nb" gives 1 and an empty string gives 0.
// Expecting 1 therefore means one message that also ends its line.
int Lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// copy_file with no options throws when the target exists, so call this once for a folder that
// holds no LOGO.PIC yet.
void CopyLogo(const std::string& dir) {
  std::filesystem::copy_file(std::string(PAYCALC_APP_DIR) + "/LOGO.PIC", dir + "/LOGO.PIC");
}

TEST(Faults, MissingPictureEndsWithItsErrorNumberAndOneLine) {
  const std::string dir = FreshFolder("no-logo");
  WriteText(dir + "/k", "{Enter}");
  const ProgramResult r = RunProgramFile(ProgramWithoutPictureBeside("paycalc_a"),
                                         {"--headless", "--keys", "k", "--screenshot", "s.png"}, dir);
  // The exit code is the errno value itself, here ENOENT.
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(Lines(r.err), 1) << r.err;
  EXPECT_NE(r.err.find("LOGO.PIC"), std::string::npos) << r.err;
}

TEST(Faults, UnreadablePictureEndsWithItsErrorNumber) {
  // Root reads any file whatever its mode, so the unreadable picture is a folder.
  const std::string dir = FreshFolder("logo-folder");
  // The name exists, so this is not the missing-file case: on Linux a folder can be opened for
  // reading, but reading it fails.
  std::filesystem::create_directory(dir + "/LOGO.PIC");
  const ProgramResult r = RunProgramFile("paycalc_b", {"--headless"}, dir);
  EXPECT_EQ(r.exitCode, 21);  // EISDIR
  EXPECT_EQ(Lines(r.err), 1) << r.err;
}

TEST(Faults, MissingPrinterDeviceIsRefusedBeforeTheProgramStarts) {
  const std::string dir = FreshFolder("no-printer");
  // A missing picture also ends with 2, so it has to be in place for the code below to point at
  // the printer.
  CopyLogo(dir);
  const ProgramResult r = RunProgramFile("paycalc_a", {"--headless", "--printer", "device:/nonexistent/lp0"}, dir);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(Lines(r.err), 1) << r.err;
  // These are faults in the argument's form, so they give the bad command line code 64 and not an
  // errno: no kind before a colon, nothing after the colon, and a space in the name.
  for (const char* bad : {"lpt1", "file:", "cups:a b"}) {
    EXPECT_EQ(RunProgramFile("paycalc_a", {"--headless", "--printer", bad}, dir).exitCode, 64) << bad;
  }
}

TEST(Faults, MalformedKeyScriptIsRefusedNamingLineAndColumn) {
  const std::string dir = FreshFolder("bad-script");
  CopyLogo(dir);
  WriteText(dir + "/k", "{Space}\n12{Entr}");
  const ProgramResult r = RunProgramFile("paycalc_c", {"--headless", "--keys", "k"}, dir);
  EXPECT_EQ(r.exitCode, 64);
  EXPECT_NE(r.err.find("line 2, column 3"), std::string::npos) << r.err;
  EXPECT_EQ(RunProgramFile("paycalc_c", {"--headless", "--keys", "missing"}, dir).exitCode, 2);  // ENOENT
  EXPECT_EQ(RunProgramFile("paycalc_c", {"--frobnicate"}, dir).exitCode, 64);
  EXPECT_EQ(RunProgramFile("paycalc_c", {"--keys", "k"}, dir).exitCode, 64);  // needs --headless
}

TEST(Faults, ABadBatchRowInTheMiddleLeavesTheRowsAroundIt) {
  const std::string dir = FreshFolder("batch");
  // The input mixes a byte order mark, CRLF line ends and a quoted comma. Middle differs from
  // First only in name and grade, so the grade alone can cause its refusal.
  WriteText(dir + "/in.csv",
            "\xEF\xBB\xBFname,grade,pay,allowance,status,spouse,dependants,higher_rate,deduction_a,deduction_b\r\n"
            "First,11,43050,5600,2,1,2,1,10000,50000\r\n"
            "Middle,12,43050,5600,2,1,2,1,10000,50000\r\n"
            "\"Last, Q\",11,43050,5600,2,1,2,1,10000,50000\r\n");
  const ProgramResult r = RunProgramFile("paycalc_a", {"--batch", "in.csv", "--out", "out.csv"}, dir);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err.rfind("line 3: grade: ", 0), 0u) << r.err;
  const std::string out = ReadText(dir + "/out.csv");
  // The input has four lines, so the refused row leaves none behind.
  EXPECT_EQ(Lines(out), 3) << out;
  EXPECT_NE(out.find("First,527760,511932,"), std::string::npos) << out;
  // The figures equal those of First, so the total must too. The quotes have to return, or the
  // comma would split the name into two columns.
  EXPECT_NE(out.find("\"Last, Q\",527760,"), std::string::npos) << out;
  EXPECT_EQ(RunProgramFile("paycalc_a", {"--batch", "nothing.csv"}, dir).exitCode, 2);
}

TEST(Faults, ANormalRunEndsWithCodeZeroAndWritesItsRecords) {
  const std::string dir = FreshFolder("records");
  CopyLogo(dir);
  WriteText(dir + "/k", "{Space}{Esc}{Esc}");
  const ProgramResult r = RunProgramFile(
      "paycalc_a",
      {"--headless", "--at", "2001-11-19 10:00:00", "--keys", "k", "--record", "rec", "--screenshot", "s.png"}, dir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The first tone must start at 0 ms with 494 Hz; its length is left open because the compared
  // text stops at the comma.
  EXPECT_EQ(ReadText(dir + "/rec/tones.csv").rfind("start_ms,hz,ms\n0,494,", 0), 0u);
  EXPECT_TRUE(std::filesystem::exists(dir + "/s.png"));
  // The date is well formed but February has no 30th, so it is refused as a bad command line.
  EXPECT_EQ(RunProgramFile("paycalc_a", {"--headless", "--at", "2001-02-30 10:00:00"}, dir).exitCode, 64);
}

}  // namespace
}  // namespace paycalc::e2e

#include <signal.h>

#include <chrono>
#include <thread>

#include "e2e/x_session.h"

namespace paycalc::e2e {
namespace {

// The parameter is the signal number to send.
class EndSignal : public ::testing::TestWithParam<int> {};

TEST_P(EndSignal, EndsTheWindowProgramCleanly) {
  if (!CommandExists("Xvfb") || !CommandExists("xdotool")) GTEST_SKIP() << "Xvfb and xdotool are needed";
  XSession x;
  ASSERT_TRUE(x.Ok());
  const pid_t pid = x.Start({std::string(PAYCALC_APP_DIR) + "/paycalc_a", "--scale", "1"}, PAYCALC_APP_DIR);
  // Waiting for the window comes before the signal, because by default these signals kill a
  // process that has not yet set up its own handling.
  ASSERT_FALSE(x.FindWindow("Pay and tax calculator").empty());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the tune is playing
  kill(pid, GetParam());
  // The program ends at once; the bound is only for one that never does.
  EXPECT_EQ(XSession::Wait(pid, 30000), 0);
}

// The suffix makes readable test names ending in TERM, INT or HUP. Names must be unique, and any
// further signal would also fall through to HUP, so extend the lambda together with the list.
INSTANTIATE_TEST_SUITE_P(Signals, EndSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP), [](const auto& info) {
  return std::string(info.param == SIGTERM ? "TERM" : info.param == SIGINT ? "INT" : "HUP");
});

}  // namespace
}  // namespace paycalc::e2e

namespace paycalc::e2e {
namespace {

TEST(Faults, NoDisplayIsReportedInsteadOfRunningUnseen) {
  const std::string dir = FreshFolder("no-display");
  std::filesystem::copy_file(std::string(PAYCALC_APP_DIR) + "/LOGO.PIC", dir + "/LOGO.PIC");
  ::setenv("DISPLAY", ":987654", 1);  // no server answers there
  ::unsetenv("SDL_VIDEODRIVER");
  // The display libraries keep a little memory until exit; in a sanitizer build
  // that report would change the exit code (the program's own code is leak-checked
  // by the in-process tests).
  ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  // The child inherits the environment set above, so that must come before this call. Without
  // --headless the program needs a window.
  const ProgramResult r = RunProgramFile("paycalc_a", {}, dir, 10000);
  ::unsetenv("DISPLAY");
  ::unsetenv("ASAN_OPTIONS");
  EXPECT_EQ(r.exitCode, 2);
  // Code 2 is shared with a missing picture or printer, so the message is what identifies the
  // display.
  EXPECT_NE(r.err.find("cannot open a window"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace paycalc::e2e
