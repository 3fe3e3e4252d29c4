// Where the page printer keeps its pages: a folder named on the command line, or
// the user's documents folder as the desktop names it; and each page reported.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/printer/printer_destination.h"
#include "platform/printer/user_folders.h"
#include "support/scratch_folder.h"

namespace paycalc {
namespace {

TEST(DocumentsFolder, ReadFromUserDirsAsTheDesktopWritesIt) {
  struct Case {
    const char* file;
    const char* expected;
  } cases[] = {
      {"XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", "/home/u/Documents"},
      {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
       "/home/u/Dokumente"},
      {"XDG_DOCUMENTS_DIR=\"/srv/office papers\"\n", "/srv/office papers"},
      {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", "/home/u"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n", "/home/u/b"},  // the last one counts
      {"XDG_DOCUMENTS_DIR=\"relative/path\"\n", ""},                                    // not a path it may give
      {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n", ""},
      {"XDG_DOCUMENTS_DIR=\"$HOME/unclosed\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DocumentsFolderFrom(c.file, "/home/u"), c.expected) << c.file;
}

class PagesFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? value : "");
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }
  // Prints one empty page (a form feed) through the destination; the pages reported.
  std::vector<std::string> PrintOnePage(const std::string& destination) {
    std::vector<std::string> told;
    auto made = MakePrinterDestination(destination, 1000, [&](const std::string& base) { told.push_back(base); });
    EXPECT_TRUE(made) << made.error().message;
    if (!made) return told;
    auto& printer = *made;
    const std::uint8_t formFeed = 12;
    EXPECT_EQ(printer->Write(&formFeed, 1), 0);
    return told;
  }
  static bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }
  testing::ScratchFolder folder_{"pages"};
  std::string dir_ = folder_.Folder();
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(PagesFolder, PdfDirKeepsPagesThereAndReportsTheirFullPath) {
  EXPECT_EQ(PrintOnePage("pdf:" + dir_), std::vector<std::string>{dir_ + "/paycalc-page-001"});
  EXPECT_TRUE(Exists(dir_ + "/paycalc-page-001.pdf"));
  // A folder given relative to the current directory is reported in full too.
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  mkdir("sub", 0777);
  const std::vector<std::string> told = PrintOnePage("pdf:sub");
  EXPECT_EQ(chdir(here), 0);
  EXPECT_EQ(told, std::vector<std::string>{dir_ + "/sub/paycalc-page-001"});
}

TEST_F(PagesFolder, DocumentsFolderFromUserDirsElseAFolderInHome) {
  const std::string home = dir_ + "/home";
  mkdir(home.c_str(), 0777);
  mkdir((home + "/.config").c_str(), 0777);
  setenv("HOME", home.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  // No user-dirs.dirs: a paycalc folder in the home folder, made for the pages.
  EXPECT_EQ(PrintOnePage("pdf:@documents"), std::vector<std::string>{home + "/paycalc/paycalc-page-001"});
  // Named there: that folder, made when it is not there yet.
  std::ofstream(home + "/.config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
  EXPECT_EQ(PrintOnePage("pdf:@documents"), std::vector<std::string>{home + "/Papers/paycalc-page-001"});
  // XDG_CONFIG_HOME says where the file is.
  mkdir((dir_ + "/config").c_str(), 0777);
  std::ofstream(dir_ + "/config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << dir_ << "\"\n";
  setenv("XDG_CONFIG_HOME", (dir_ + "/config").c_str(), 1);
  EXPECT_EQ(PrintOnePage("pdf:@documents"), std::vector<std::string>{dir_ + "/paycalc-page-001"});
}

TEST_F(PagesFolder, AFolderThatIsNotThereIsRefusedAtTheStart) {
  std::ofstream(dir_ + "/file") << "not a folder";
  for (const auto& [folder, errorNumber] : {std::pair{dir_ + "/missing", ENOENT}, std::pair{dir_ + "/file", ENOTDIR}}) {
    const auto made = MakePrinterDestination("pdf:" + folder, 1000);
    ASSERT_FALSE(made) << folder;
    EXPECT_NE(made.error().message.find(folder), std::string::npos) << made.error().message;
    EXPECT_EQ(made.error().number, errorNumber) << folder;
  }
  const auto made = MakePrinterDestination("pdf:", 1000);
  ASSERT_FALSE(made);
  EXPECT_EQ(made.error().number, 0) << "a destination without its folder is a usage error";
}

}  // namespace
}  // namespace paycalc
