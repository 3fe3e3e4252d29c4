// The settings file: what each line gives, and every kind of line that is reported
// and skipped instead of stopping the program.
#include "platform/settings_file.h"

#include <gtest/gtest.h>

namespace paycalc {
namespace {

TEST(SettingsFile, GivesEachSettingAndTheLineItCameFrom) {
  std::vector<SettingsProblem> problems;
  const Settings s = ParseSettings(
      "# printing\n"
      "printer = cups:office\n"
      "\n"
      "  pages=/home/u/Pay slips  \r\n"
      "scale = 3\n"
      "fullscreen = yes\n"
      "mono = off\n"
      "smooth = 1\n"
      "responsive = on\n"
      "scale = 2\n",  // a later line wins
      problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(s.printer, "cups:office");
  EXPECT_EQ(s.printerLine, 2);
  // The spaces before the name and after the value go, and so does the carriage return; the space
  // inside "Pay slips" stays.
  EXPECT_EQ(s.pages, "/home/u/Pay slips");
  EXPECT_EQ(s.pagesLine, 4);
  EXPECT_EQ(s.scale, 2);
  EXPECT_EQ(s.fullscreen, true);
  EXPECT_EQ(s.mono, false);
  EXPECT_EQ(s.smooth, true);
  EXPECT_EQ(s.responsive, true);
}

TEST(SettingsFile, LinesNotUnderstoodAreReportedWithTheirNumberAndSkipped) {
  struct Case {
    const char* line;
    const char* problem;
  } cases[] = {
      {"scale = 9", "scale: not a whole number from 1 to 8: \"9\""},
      {"scale = 2x", "scale: not a whole number from 1 to 8: \"2x\""},
      {"scale = 0", "scale: not a whole number from 1 to 8: \"0\""},
      {"mono = maybe", "mono: not yes or no: \"maybe\""},
      {"fullscreen =", "fullscreen: no value"},
      {"colour = blue", "unknown setting \"colour\""},
      {"just words", "not a setting: a line is \"name = value\""},
  };
  for (const Case& c : cases) {
    std::vector<SettingsProblem> problems;
    // The case is put between two good lines, so its problem must carry the number 2.
    const Settings s = ParseSettings(std::string("mono = yes\n") + c.line + "\nscale = 4\n", problems);
    // Ends the test when nothing was reported, as problems[0] is read next.
    ASSERT_EQ(problems.size(), 1u) << c.line;
    EXPECT_EQ(problems[0].line, 2) << c.line;
    EXPECT_EQ(problems[0].what, c.problem);
    // The lines around it still count.
    EXPECT_EQ(s.mono, true) << c.line;
    // A bad value neither undoes an earlier good one nor blocks a later one: "mono = maybe" leaves
    // the yes, and "scale = 9" gives way to 4.
    EXPECT_EQ(s.scale, 4) << c.line;
  }
}

}  // namespace
}  // namespace paycalc
