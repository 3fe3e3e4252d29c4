// What the programs say about themselves on the command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "e2e/program_run.h"

namespace paycalc::e2e {
namespace {

// "built from source revision HASH\n", HASH at least 7 hexadecimal digits, maybe
// followed by "-dirty".
bool IsRevisionLine(std::string_view line) {
  // The trailing space belongs to the lead, so what follows it is the hash itself.
  constexpr std::string_view Lead = "built from source revision ";
  // substr cuts to what is there, so a line shorter than the lead is refused without reading past
  // its end.
  if (line.substr(0, Lead.size()) != Lead || line.empty() || line.back() != '\n') return false;
  // The last 1 is the line end. The lead ends in a space and the line in a newline, so the line is
  // longer than the lead and the subtraction cannot go below zero.
  std::string_view hash = line.substr(Lead.size(), line.size() - Lead.size() - 1);
  // "1a2b3c4-dirty" loses its 6 last characters and leaves 7 digits, just enough. Capital
  // hexadecimal digits are refused below.
  if (hash.ends_with("-dirty")) hash.remove_suffix(6);
  return hash.size() >= 7 &&
         std::all_of(hash.begin(), hash.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

TEST(CommandLine, VersionNamesProgramEditionVersionAndRevision) {
  const std::string dir = FreshFolder("version");
  for (const char* program : {"paycalc_a", "paycalc_b", "paycalc_c"}) {
    const ProgramResult r = RunProgramFile(program, {"--version"}, dir);
    EXPECT_EQ(r.exitCode, 0);
    // "paycalc_" fills places 0 to 7, so place 8 is the edition letter; paycalc_b gives 'B'.
    const char edition = static_cast<char>(program[8] - 'a' + 'A');
    const std::string first =
        std::string(program) + " (pay and tax calculator, edition " + edition + ") " + PAYCALC_VERSION + "\n";
    // Compares the first line alone, as a revision line may follow it.
    EXPECT_EQ(r.out.substr(0, first.size()), first) << r.out;
    // Built from a git checkout, as the tests are: the revision follows.
    if (std::filesystem::exists(std::string(PAYCALC_SOURCE_DIR) + "/.git")) {
      // All the rest of the output has to be that one line: a further line would put a newline
      // among the hash digits and be refused.
      EXPECT_TRUE(IsRevisionLine(r.out.substr(first.size()))) << r.out;
    }
  }
}

TEST(CommandLine, HelpAndItsShortFormShowTheSameText) {
  const std::string dir = FreshFolder("help");
  const ProgramResult help = RunProgramFile("paycalc_c", {"--help"}, dir);
  EXPECT_EQ(help.exitCode, 0);
  // rfind with start 0 can match only at the very beginning, so nothing may be printed before the
  // usage line.
  EXPECT_EQ(help.out.rfind("usage: ", 0), 0u) << help.out;
  for (const char* listed : {"-h, --help", "--version", "--scale N", "from 1 to 8"}) {
    EXPECT_NE(help.out.find(listed), std::string::npos) << listed;
  }
  EXPECT_EQ(RunProgramFile("paycalc_c", {"-h"}, dir).out, help.out);
}

// Every refusal is one line that starts with the program's name and names the file
// or value concerned.
TEST(CommandLine, RefusalsNameTheProgramAndWhatIsWrong) {
  const std::string dir = FreshFolder("wording");
  std::filesystem::copy_file(std::string(PAYCALC_APP_DIR) + "/LOGO.PIC", dir + "/LOGO.PIC");
  // The key script for the /dev/full case, which has to get as far as printing a page before the
  // write can fail.
  WriteText(dir + "/print",
            "{Space}{Enter}kdyow{Enter}{Enter}11{Enter}43050{Enter}5600{Enter}2{Enter}1{Enter}2{Enter}1{Enter}"
            "10000{Enter}50000{Enter}{Enter}{Ctrl-P}");
  // The header alone is enough, as the cases with this sheet are refused for their options or
  // their destination and not for a row.
  WriteText(dir + "/staff.csv",
            "name,grade,pay,allowance,status,spouse,dependants,higher_rate,deduction_a,deduction_b\n");
  struct Case {
    std::vector<std::string> args;
    // 64 stands for a bad command line and 28 is ENOSPC. An unreadable sheet ends with 2 whatever
    // the reason: /etc gives "Is a directory", whose own number is 21, and still 2.
    int exitCode;
    const char* said;  // what the one line holds after "paycalc_a: "
  } cases[] = {
      {{"--batch", "/etc"}, 2, "cannot read the sheet /etc: Is a directory"},
      {{"--batch", "missing.csv"}, 2, "cannot read the sheet missing.csv: No such file"},
      {{"--headless", "--record", "rec", "--screenshot", "/missing/s.png"},
       2,
       "cannot write the screenshot /missing/s.png: No such file"},
      {{"--headless", "--screenshot", "s.jpg"}, 64, "PNG pictures only, and s.jpg does not end in .png"},
      {{"--headless", "--printer", "file:"}, 64, "printer \"file:\": a path is wanted after file:, as in file:PATH"},
      {{"--headless", "--printer", "pdf:nowhere"}, 2, "/nowhere: No such file"},
      {{"--headless", "--keys", "print", "--printer", "file:/dev/full"},
       28,
       "write to the printer LPT1 at file:/dev/full: No space left on device"},
      {{"--batch", "staff.csv", "--pages", "sheets.txt"},
       64,
       "--pages with --batch takes FILE.pdf or printer, and sheets.txt does not end in .pdf"},
      {{"--batch", "staff.csv", "--printer", "file:x.prn"}, 64, "--printer goes with --pages printer in --batch"},
      {{"--batch", "staff.csv", "--pages", "printer", "--printer", "pdf"}, 64, "takes no print job: use file:PATH"},
      {{"--batch", "staff.csv", "--pages", "/missing/s.pdf"}, 2, "cannot write the pages /missing/s.pdf: No such file"},
  };
  // The cases share one folder, so a file left by one would be seen by those after it.
  for (const Case& c : cases) {
    const ProgramResult r = RunProgramFile("paycalc_a", c.args, dir);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args.back();
    EXPECT_EQ(r.err.rfind("paycalc_a: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // The screenshot case also asks for a record in rec. Its refusal has to come before that folder
  // is made.
  EXPECT_FALSE(std::filesystem::exists(dir + "/rec")) << "the run started before the screenshot was refused";
}

TEST(CommandLine, ToolsExplainThemselves) {
  const std::string dir = FreshFolder("tool-help");
  for (const char* tool : {"prn_render", "specimen"}) {
    const ProgramResult r = RunInFolder({std::string(PAYCALC_BINARY_DIR) + "/tools/" + tool, "--help"}, dir, {});
    EXPECT_EQ(r.exitCode, 0) << tool;
    EXPECT_EQ(r.out.rfind(std::string("usage: ") + tool, 0), 0u) << r.out;
  }
  // specimen takes a folder as its argument, so an option it did not recognise could end up as a
  // folder called --help.
  EXPECT_FALSE(std::filesystem::exists(dir + "/--help")) << "specimen took --help for its folder";
}

}  // namespace
}  // namespace paycalc::e2e
