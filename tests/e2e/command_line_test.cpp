// What the programs say about themselves on the command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "e2e/program_run.h"

namespace paycalc::e2e {
namespace {

TEST(CommandLine, VersionNamesProgramEditionVersionAndRevision) {
  const std::string dir = FreshFolder("version");
  for (const char* program : {"paycalc_a", "paycalc_b", "paycalc_c"}) {
    const ProgramResult r = RunProgramFile(program, {"--version"}, dir);
    EXPECT_EQ(r.exitCode, 0);
    const char edition = static_cast<char>(program[8] - 'a' + 'A');
    const std::string first = std::string(program) + " (pay and tax calculator, edition " + edition + ") " +
                              PAYCALC_VERSION + "\n";
    EXPECT_EQ(r.out.substr(0, first.size()), first) << r.out;
    // Built from a git checkout, as the tests are: the revision follows.
    if (std::filesystem::exists(std::string(PAYCALC_SOURCE_DIR) + "/.git")) {
      EXPECT_TRUE(std::regex_match(r.out.substr(first.size()),
                                   std::regex("built from source revision [0-9a-f]{7,}(-dirty)?\n")))
          << r.out;
    }
  }
}

TEST(CommandLine, HelpAndItsShortFormShowTheSameText) {
  const std::string dir = FreshFolder("help");
  const ProgramResult help = RunProgramFile("paycalc_c", {"--help"}, dir);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("usage: ", 0), 0u) << help.out;
  for (const char* listed : {"-h, --help", "--version", "--scale N", "from 1 to 8"}) {
    EXPECT_NE(help.out.find(listed), std::string::npos) << listed;
  }
  EXPECT_EQ(RunProgramFile("paycalc_c", {"-h"}, dir).out, help.out);
}

}  // namespace
}  // namespace paycalc::e2e
