// The settings file as a program started from a menu meets it: its settings are
// the defaults, the command line wins, and nothing in it stops the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "e2e/program_run.h"

namespace paycalc::e2e {
namespace {

namespace fs = std::filesystem;

// A home folder with a settings file and a picture, and keys that print a page.
class WithSettings : public ::testing::Test {
 protected:
  // The test's name goes into the folder's name, so each test has a home of its own. The picture
  // lies in the home folder because Run starts the program there.
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    home_ = FreshFolder("settings-" + name);
    fs::create_directories(home_ + "/.config/paycalc");
    fs::create_directories(home_ + "/Documents");
    std::ofstream(home_ + "/.config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n";
    fs::copy_file(std::string(PAYCALC_APP_DIR) + "/LOGO.PIC", home_ + "/LOGO.PIC");
    WriteText(home_ + "/print",
              "{Space}{Enter}kdyow{Enter}{Enter}11{Enter}43050{Enter}5600{Enter}2{Enter}1{Enter}2{Enter}1{Enter}"
              "10000{Enter}50000{Enter}{Enter}{Ctrl-P}");
  }
  // Replaces the whole file, so it must come before the Run it is meant for; until the first call
  // there is no settings file.
  void Settings(const std::string& text) { WriteText(home_ + "/.config/paycalc/paycalc.conf", text); }
  // Giving XDG_CONFIG_HOME here displaces the folder without settings that RunInFolder would
  // otherwise fill in. File names in args are relative to home_.
  ProgramResult Run(std::vector<std::string> args) {
    args.insert(args.begin(), std::string(PAYCALC_APP_DIR) + "/paycalc_a");
    return RunInFolder(args, home_, {"HOME=" + home_, "XDG_CONFIG_HOME=" + home_ + "/.config"});
  }
  bool PageIn(const std::string& folder) const { return fs::exists(folder + "/paycalc-page-001.pdf"); }
  std::string home_;
};

TEST_F(WithSettings, TheFileGivesTheDefaultsAndTheCommandLineWins) {
  fs::create_directories(home_ + "/slips");
  Settings("# where the pages go\npages = " + home_ + "/slips\nmono = yes\n");
  ProgramResult r = Run({"--headless", "--keys", "print", "--screenshot", "s.png"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(PageIn(home_ + "/slips")) << r.err;
  // The monochrome screen is 720 pixels wide (the PNG header's width).
  const std::string png = ReadText(home_ + "/s.png");
  ASSERT_GT(png.size(), 24u);
  // The PNG width is stored high byte first in bytes 16 to 19; 720 is 2 * 256 + 208, so the last
  // two bytes are 2 and 208.
  EXPECT_EQ(static_cast<unsigned char>(png[18]) << 8 | static_cast<unsigned char>(png[19]), 720);

  r = Run({"--headless", "--keys", "print", "--printer", "file:out.prn"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_GT(ReadText(home_ + "/out.prn").size(), 1000u) << "--printer wins over the file's pages folder";
  // The first run left page 001 in slips, so a page wrongly kept there by this run would be number
  // 002.
  EXPECT_FALSE(fs::exists(home_ + "/slips/paycalc-page-002.pdf"));
}

TEST_F(WithSettings, AMenuEntryKeepsPagesInTheDocumentsFolderUnlessTheFileSaysOtherwise) {
  // No settings file exists yet, so this run shows what --desktop chooses by itself; the second
  // adds a printer setting.
  ProgramResult r = Run({"--desktop", "--headless", "--keys", "print"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(PageIn(home_ + "/Documents")) << r.err;
  Settings("printer = file:" + home_ + "/spool.prn\n");
  r = Run({"--desktop", "--headless", "--keys", "print"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // ReadText gives empty text for a missing file, so the size check also covers a page that was
  // never written.
  EXPECT_GT(ReadText(home_ + "/spool.prn").size(), 1000u) << r.err;
}

// Whether the waits are cut short, seen in the tone log: the key typed at once stops
// the tune after its first note (2333 ms) in the reference timing and at once in the
// responsive one, so the exit question's beep starts at 2333 or at 0.
TEST_F(WithSettings, ResponsiveTimingIsOnForTheCommandLineOptionMenuEntriesAndTheFile) {
  struct Case {
    const char* settings;
    std::vector<std::string> args;
    const char* beepStart;
  } cases[] = {
      {"", {}, "\n2333,440,100"},
      {"", {"--responsive"}, "\n0,440,100"},
      {"", {"--desktop"}, "\n0,440,100"},
      {"responsive = no\n", {"--desktop"}, "\n2333,440,100"},
      {"responsive = no\n", {"--desktop", "--responsive"}, "\n0,440,100"},
      {"responsive = yes\n", {}, "\n0,440,100"},
  };
  WriteText(home_ + "/ask", "{Space}{Esc}");
  for (const Case& c : cases) {
    Settings(c.settings);
    std::vector<std::string> args{"--headless", "--keys", "ask", "--record", "rec"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramResult r = Run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadText(home_ + "/rec/tones.csv").find(c.beepStart) != std::string::npos, true)
        << c.settings << ReadText(home_ + "/rec/tones.csv");
  }
}

TEST_F(WithSettings, EveryFaultIsReportedOnceAndTheProgramStartsAnyway) {
  const std::string file = home_ + "/.config/paycalc/paycalc.conf";
  // One fault of each kind: a value that is no number, an unknown name, and a well-formed setting
  // whose folder does not exist.
  Settings("scale = huge\ncolour = blue\npages = " + home_ + "/nowhere\n");
  const ProgramResult r = Run({"--headless", "--keys", "print"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Comparing the whole error output makes a repeated, missing or additional message fail the
  // test, as well as a changed order.
  EXPECT_EQ(r.err, "paycalc_a: " + file +
                       ", line 1: scale: not a whole number from 1 to 8: \"huge\" (skipped)\n"
                       "paycalc_a: " +
                       file +
                       ", line 2: unknown setting \"colour\" (skipped)\n"
                       "paycalc_a: " +
                       file + ", line 3: printer \"pdf:" + home_ + "/nowhere\": the pages folder " + home_ +
                       "/nowhere: No such file or directory (printing to pdf instead)\n"
                       "paycalc_a: printed page kept as " +
                       home_ + "/paycalc-page-001.pdf (with .png and .prn beside it)\n");
  // The replacement printer keeps its page in the current folder, which is home_, not in
  // Documents, since --desktop is not given.
  EXPECT_TRUE(PageIn(home_));
}

}  // namespace
}  // namespace paycalc::e2e
