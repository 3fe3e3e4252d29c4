// The programs installed as a desktop program: `cmake --install` into a fresh
// prefix, the menu entries valid, and an entry's command run as the desktop runs
// it: from the home folder, finding its picture and keeping its page in the
// documents folder. The .deb holds the same files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "e2e/program_run.h"
#include "e2e/x_session.h"

namespace paycalc::e2e {
namespace {

namespace fs = std::filesystem;

// The files under root, as paths relative to it.
std::set<std::string> FilesUnder(const fs::path& root) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
  }
  return files;
}

std::set<std::string> ExpectedFiles() {
  std::set<std::string> files = {"share/paycalc/LOGO.PIC", "share/man/man1/paycalc.1.gz", "share/doc/paycalc/copyright",
                                 "share/doc/paycalc/changelog.gz"};
  for (const char* e : {"a", "b", "c"}) {
    files.insert(std::string("bin/paycalc_") + e);
    files.insert(std::string("share/applications/paycalc-") + e + ".desktop");
    files.insert(std::string("share/man/man1/paycalc_") + e + ".1.gz");
  }
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const std::string side = std::to_string(size);
    files.insert("share/icons/hicolor/" + side + "x" + side + "/apps/paycalc.png");
  }
  return files;
}

// The value of key in the desktop entry's text.
std::string EntryValue(const std::string& entry, const std::string& key) {
  std::istringstream lines(entry);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return "";
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Each test installs into a prefix of its own: tests run side by side.
class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    prefix_ = FreshFolder("install-" + name);
    const std::string log = FreshFolder("install-" + name + "-log");
    const ProgramResult r = RunInFolder({PAYCALC_CMAKE, "--install", PAYCALC_BINARY_DIR, "--prefix", prefix_}, log, {});
    ASSERT_EQ(r.exitCode, 0) << "cmake --install failed: " << r.out << r.err;
  }
  std::string prefix_;
};

TEST_F(Installed, PutsProgramsPictureEntriesIconsAndManualInPlace) {
  EXPECT_EQ(FilesUnder(prefix_), ExpectedFiles());
  for (const char* e : {"a", "b", "c"}) {
    const fs::perms perms = fs::status(prefix_ + "/bin/paycalc_" + e).permissions();
    EXPECT_NE(perms & fs::perms::others_exec, fs::perms::none) << e;
  }
  // The icons are real pictures of their size (the PNG header's width and height).
  for (int size : {16, 48, 256}) {
    const std::string side = std::to_string(size);
    const std::string png = ReadText(prefix_ + "/share/icons/hicolor/" + side + "x" + side + "/apps/paycalc.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(static_cast<unsigned char>(png[19]) | static_cast<unsigned char>(png[18]) << 8, size);
    EXPECT_EQ(static_cast<unsigned char>(png[23]) | static_cast<unsigned char>(png[22]) << 8, size);
  }
}

TEST_F(Installed, MenuEntriesAreValidAndNameTheirEdition) {
  if (!CommandExists("desktop-file-validate")) GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is needed";
  for (const char* e : {"a", "b", "c"}) {
    const std::string path = prefix_ + "/share/applications/paycalc-" + e + ".desktop";
    std::string said;
    EXPECT_EQ(RunCommand({"desktop-file-validate", path}, "", &said), 0) << said;
    EXPECT_EQ(said, "") << said;
    const std::string entry = ReadText(path);
    const char letter = static_cast<char>(e[0] - 'a' + 'A');
    EXPECT_EQ(EntryValue(entry, "Name"), std::string("Pay and tax calculator (edition ") + letter + ")");
    // In Thai too, saying what the edition is for.
    EXPECT_EQ(EntryValue(entry, "Name[th]"), std::string("โปรแกรมคำนวณเงินเดือนและภาษี (รุ่น ") + letter + ")");
    const std::string forWhom = EntryValue(entry, "Comment[th]");
    EXPECT_NE(forWhom.find(e[0] == 'b'   ? "เหมือนรุ่น A"
                           : e[0] == 'c' ? "ไม่ได้ส่งเงินสะสม"
                                         : "ที่ส่งเงินสะสม"),
              std::string::npos)
        << forWhom;
    EXPECT_EQ(Words(EntryValue(entry, "Exec")).front(), std::string("paycalc_") + e);
    EXPECT_EQ(EntryValue(entry, "Icon"), "paycalc");
  }
}

TEST_F(Installed, AnEntrysCommandFindsItsPictureAndKeepsThePageInTheDocumentsFolder) {
  // A user's home with its documents folder named as the desktop names it, and
  // nothing else: the desktop starts programs there.
  const fs::path home = FreshFolder("install-home");
  fs::create_directories(home / ".config");
  fs::create_directories(home / "Documents");
  std::ofstream(home / ".config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n";
  // The whole calculation of a person, then Ctrl-P on the tax sheet.
  std::ofstream(home / "keys") << "{Space}{Enter}kdyow{Enter}{Enter}11{Enter}43050{Enter}5600{Enter}2{Enter}1{Enter}"
                                  "2{Enter}1{Enter}10000{Enter}50000{Enter}{Enter}{Ctrl-P}";
  std::vector<std::string> command =
      Words(EntryValue(ReadText(prefix_ + "/share/applications/paycalc-a.desktop"), "Exec"));
  ASSERT_FALSE(command.empty());
  command[0] = prefix_ + "/bin/" + command[0];  // as found on the PATH below
  command.insert(command.end(), {"--headless", "--keys", "keys"});
  const ProgramResult r = RunInFolder(command, home.string(),
                                      {"HOME=" + home.string(), "PATH=" + prefix_ + "/bin:/usr/bin:/bin",
                                       "XDG_CONFIG_HOME=" + (home / ".config").string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string page = (home / "Documents/paycalc-page-001").string();
  for (const char* ext : {".pdf", ".png", ".prn"}) EXPECT_TRUE(fs::exists(page + ext)) << ext;
  EXPECT_EQ(r.err, "paycalc_a: printed page kept as " + page + ".pdf (with .png and .prn beside it)\n");
  EXPECT_FALSE(fs::exists(home / "paycalc-page-001.pdf"));
}

TEST(DebianPackage, HoldsTheSameFilesAndPassesLintian) {
  if (!CommandExists("cpack") || !CommandExists("dpkg-deb")) GTEST_SKIP() << "cpack and dpkg-deb are needed";
  const std::string out = FreshFolder("install-deb");
  const ProgramResult made = RunInFolder(
      {PAYCALC_CPACK, "-G", "DEB", "-B", out, "--config", std::string(PAYCALC_BINARY_DIR) + "/CPackConfig.cmake"},
      PAYCALC_BINARY_DIR, {});
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  std::string deb;
  for (const auto& entry : fs::directory_iterator(out)) {
    if (entry.path().extension() == ".deb") deb = entry.path().string();
  }
  ASSERT_FALSE(deb.empty());
  const fs::path unpacked = fs::path(out) / "unpacked";
  ASSERT_EQ(RunCommand({"dpkg-deb", "-x", deb, unpacked.string()}, ""), 0);
  EXPECT_EQ(FilesUnder(unpacked / "usr"), ExpectedFiles());
  std::string control;
  RunCommand({"dpkg-deb", "-f", deb, "Package", "Depends"}, "", &control);
  EXPECT_NE(control.find("Package: paycalc"), std::string::npos) << control;
  EXPECT_NE(control.find("libsdl2"), std::string::npos) << control;
  // What a distribution's archive checks first: no error from lintian, a maintainer
  // that can be written to, a description beyond its summary line. (One package
  // made for both: packages made side by side from one build tree get in each
  // other's way.)
  control.clear();
  RunCommand({"dpkg-deb", "-f", deb, "Maintainer", "Description"}, "", &control);
  EXPECT_EQ(control.find("localhost"), std::string::npos) << control;
  EXPECT_NE(control.find("\n Edition A is for staff"), std::string::npos) << control;
  if (!CommandExists("lintian")) GTEST_SKIP() << "lintian is needed for the rest";
  std::string said;
  RunCommand({"lintian", "--tag-display-limit", "0", deb}, "", &said);
  std::istringstream lines(said);
  for (std::string line; std::getline(lines, line);) EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
}

}  // namespace
}  // namespace paycalc::e2e
