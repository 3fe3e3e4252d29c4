// What a command line gives, and what a settings file adds to it: tables of
// command lines and settings files against the options of the run.
#include "command_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch.h"

namespace paycalc {
namespace {

// The arguments are the options alone, without a program name: the empty list stands for a run
// started with nothing after the command.
CommandLine Parse(const std::vector<std::string_view>& arguments) { return ParseCommandLine(arguments); }

// Each case is parsed on its own, and its usage text is compared in full, so a changed wording
// fails here too. A value out of range and one with trailing characters get the same message: both
// "9" and "2x" are refused for --scale. In "--bogus --help" the unknown option is reported
// although a good one follows it.
TEST(CommandLine, GivesTheOptionsOrSaysWhatIsWrong) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string usage;  // "" when the line is fine
    // Looks only at the options the case is about. The refused lines leave it empty, since their
    // options are not compared.
    std::function<bool(const Options&)> holds;
  } const cases[] = {
      {{}, "", [](const Options& o) { return !o.headless && o.scale == 0 && o.printer == "pdf" && !o.scaleGiven; }},
      {{"--headless", "--keys", "k.txt", "--at", "2001-11-19 10:00:00", "--record", "rec"},
       "",
       [](const Options& o) { return o.headless && o.keys == "k.txt" && o.at == "2001-11-19 10:00:00" && o.record; }},
      {{"--scale", "3"}, "", [](const Options& o) { return o.scale == 3 && o.scaleGiven; }},
      {{"--scale", "9"}, "--scale takes a whole number from 1 to 8", {}},
      {{"--scale", "2x"}, "--scale takes a whole number from 1 to 8", {}},
      {{"--headless", "--scale"}, "--scale needs a value", {}},
      {{"--bogus", "--help"}, "unknown option --bogus", {}},
      {{"--printer", "file:out.prn"},
       "",
       [](const Options& o) { return o.printer == "file:out.prn" && o.printerGiven; }},
      {{"--printer-timeout", "250"}, "", [](const Options& o) { return o.printerStallMs == 250; }},
      {{"--printer-timeout", "0"}, "--printer-timeout takes a whole number of milliseconds from 1", {}},
      {{"--batch", "s.csv", "--jobs", "4", "--out", "o.csv"},
       "",
       [](const Options& o) { return o.batch == "s.csv" && o.jobs == 4 && o.out == "o.csv"; }},
      {{"--jobs", "0"}, "--jobs takes a whole number from 1 to " + std::to_string(BatchOptions::MaxJobs), {}},
      {{"--batch", "-", "--encoding", "CP874", "--bom"},
       "",
       [](const Options& o) { return o.encoding == TextEncoding::Cp874 && o.byteOrderMark && o.batch == "-"; }},
      {{"--batch", "s.csv", "--encoding", "latin1"}, "--encoding takes utf-8 or cp874", {}},
      {{"--batch-template", "t.ods"}, "", [](const Options& o) { return o.batchTemplate == "t.ods"; }},
      // Only the first plain argument is kept; one dash is a plain argument.
      {{"7", "8"}, "", [](const Options& o) { return o.haveFirstArgument && o.firstArgument == "7"; }},
      {{"-x"}, "", [](const Options& o) { return o.firstArgument == "-x"; }},
      {{"-h", "--version", "--mono", "--smooth", "--fullscreen", "--desktop", "--responsive"},
       "",
       [](const Options& o) {
         // Help and version stand first on this line, yet the flags after them must still be set:
         // neither ends the reading of the arguments.
         return o.help && o.version && o.mono && o.smooth && o.fullscreen && o.desktop && o.responsive;
       }},
  };
  for (const Case& c : cases) {
    const CommandLine line = Parse(c.arguments);
    std::string shown;
    for (std::string_view a : c.arguments) shown += std::string(a) + ' ';
    EXPECT_EQ(line.usage, c.usage) << shown;
    // An empty std::function tests false; calling it would throw std::bad_function_call.
    if (c.holds) {
      EXPECT_TRUE(c.holds(line.options)) << shown;
    }
  }
}

// These lines all parse without a usage error; what is wrong lies in how the options combine. Both
// checks run on every case, so a case that expects a message from one also shows that the other
// stays silent. File endings are compared without regard to case: s.PNG passes as a picture, and
// o.XLSX counts as a workbook, which --bom is refused for.
TEST(CommandLine, OptionsThatGoTogetherOnlyInSomeRuns) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string combination, windowOrHeadless;
  } const cases[] = {
      {{"--headless", "--screenshot", "s.png"}, "", ""},
      {{"--out", "o.csv"}, "--out, --jobs, --sheet, --encoding and --bom go with --batch", ""},
      {{"--sheet", "Staff"}, "--out, --jobs, --sheet, --encoding and --bom go with --batch", ""},
      {{"--batch", "s.xlsx", "--sheet", "Staff", "--out", "o.ods"}, "", ""},
      {{"--batch", "s.csv", "--bom", "--out", "o.XLSX"}, "--bom goes with a CSV --out, not a workbook", ""},
      {{"--batch", "s.csv", "--bom", "--out", "o.csv"}, "", ""},
      {{"--batch", "s.csv", "--batch-template", "t.xlsx"}, "--batch-template goes without --batch", ""},
      {{"--headless", "--screenshot", "s.PNG"}, "", ""},
      {{"--headless", "--screenshot", "s.bmp"},
       "--screenshot writes PNG pictures only, and s.bmp does not end in .png",
       ""},
      {{"--batch", "s.csv", "--pages", "p.txt"},
       "--pages with --batch takes FILE.pdf or printer, and p.txt does not end in .pdf",
       ""},
      {{"--batch", "s.csv", "--printer", "file:x"}, "--printer goes with --pages printer in --batch", ""},
      {{"--batch", "s.csv", "--pages", "printer", "--printer", "file:x"}, "", ""},
      {{"--keys", "k.txt"}, "", "--keys, --screenshot, --at and --record go with --headless"},
  };
  for (const Case& c : cases) {
    const CommandLine line = Parse(c.arguments);
    // A line that failed to parse would make the two checks below meaningless, so the test stops
    // here.
    ASSERT_EQ(line.usage, "");
    // The message prints two arguments, so every case in the table needs at least two; a shorter
    // one would read past the end of the vector.
    EXPECT_EQ(CheckCombination(line.options), c.combination) << c.arguments[0] << ' ' << c.arguments[1];
    EXPECT_EQ(CheckWindowOrHeadless(line.options), c.windowOrHeadless) << c.arguments[0] << ' ' << c.arguments[1];
  }
}

// The settings file gives the defaults of what the command line left out; the
// command line wins.
TEST(CommandLine, SettingsFileGivesTheDefaultsAndTheCommandLineWins) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string settings;
    // 0 when neither side gives a scale. The pairs 2 over 5 and 5 over 2 show that the command
    // line wins by its place, not by the larger or smaller value.
    int scale;
    std::string printer, printerSource, printerFallback;
    // --mono holds against "mono = no", but the responsive that --desktop brings is only a
    // default, which "responsive = no" turns off.
    bool mono, responsive;
  } const cases[] = {
      {{}, "", 0, "pdf", "", "pdf", false, false},
      {{}, "scale = 5\n", 5, "pdf", "", "pdf", false, false},
      {{"--scale", "2"}, "scale = 5\n", 2, "pdf", "", "pdf", false, false},
      {{"--scale", "5"}, "scale = 2\n", 5, "pdf", "", "pdf", false, false},
      {{}, "# office\nprinter = cups:office\n", 0, "cups:office", "conf, line 2", "pdf", false, false},
      {{"--printer", "file:a.prn"}, "printer = cups:office\n", 0, "file:a.prn", "", "pdf", false, false},
      {{}, "pages = /slips\n", 0, "pdf:/slips", "conf, line 1", "pdf", false, false},
      {{"--pages", "/mine"}, "pages = /slips\n", 0, "pdf:/mine", "", "pdf", false, false},
      {{"--printer", "file:a.prn"}, "pages = /slips\n", 0, "file:a.prn", "", "pdf", false, false},
      // A menu entry: pages in the documents folder and responsive, unless the file says otherwise.
      {{"--desktop"}, "", 0, "pdf:@documents", "", "pdf:@documents", false, true},
      {{"--desktop"},
       "responsive = no\npages = /slips\n",
       0,
       "pdf:/slips",
       "conf, line 2",
       "pdf:@documents",
       false,
       false},
      {{}, "mono = yes\nresponsive = yes\n", 0, "pdf", "", "pdf", true, true},
      {{"--mono"}, "mono = no\n", 0, "pdf", "", "pdf", true, false},
  };
  for (const Case& c : cases) {
    // Not const, because MergeSettings changes the options in place; parsing afresh keeps one
    // case's settings out of the next.
    CommandLine line = Parse(c.arguments);
    ASSERT_EQ(line.usage, "");
    std::vector<SettingsProblem> problems;
    MergeSettings(line.options, ParseSettings(c.settings, problems), "conf");
    ASSERT_TRUE(problems.empty()) << c.settings;
    const Options& o = line.options;
    // The empty command line has no first argument to show.
    const std::string shown =
        (c.arguments.empty() ? std::string("(none)") : std::string(c.arguments[0])) + " / " + c.settings;
    EXPECT_EQ(o.scale, c.scale) << shown;
    EXPECT_EQ(o.printer, c.printer) << shown;
    EXPECT_EQ(o.printerSource, c.printerSource) << shown;
    EXPECT_EQ(o.printerFallback, c.printerFallback) << shown;
    EXPECT_EQ(o.mono, c.mono) << shown;
    EXPECT_EQ(o.responsive, c.responsive) << shown;
  }
}

}  // namespace
}  // namespace paycalc
