// Where a program looks for its start-up picture: the current directory first,
// then the data folder of the prefix it is installed in.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/program_run.h"

namespace paycalc::e2e {
namespace {

namespace fs = std::filesystem;

// PREFIX/bin/paycalc_a and, when withPicture, PREFIX/share/paycalc/LOGO.PIC; an
// empty folder PREFIX/work to start it in.
std::string Installed(const std::string& name, bool withPicture) {
  const fs::path prefix = FreshFolder(name);
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "work");
  fs::copy_file(fs::path(PAYCALC_APP_DIR) / "paycalc_a", prefix / "bin/paycalc_a");
  if (withPicture) {
    fs::create_directories(prefix / "share/paycalc");
    fs::copy_file(fs::path(PAYCALC_APP_DIR) / "LOGO.PIC", prefix / "share/paycalc/LOGO.PIC");
  }
  return prefix.string();
}

ProgramResult RunInstalled(const std::string& prefix, const std::vector<std::string>& args) {
  // RunProgramFile starts build/apps/<program>; a relative path that climbs out of
  // it reaches the installed copy.
  const std::string program = fs::relative(prefix + "/bin/paycalc_a", PAYCALC_APP_DIR).string();
  return RunProgramFile(program, args, prefix + "/work");
}

TEST(PictureLookup, AnInstalledProgramFindsItsPictureFromAnEmptyFolder) {
  const std::string prefix = Installed("installed-picture", true);
  WriteText(prefix + "/work/k", "{Space}");
  const ProgramResult r =
      RunInstalled(prefix, {"--headless", "--at", "2001-11-19 10:00:00", "--keys", "k", "--screenshot", "s.png"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::exists(prefix + "/work/s.png"));
}

TEST(PictureLookup, TheBuildTreesProgramStartedFromAnotherFolderFindsThePictureBesideIt) {
  const std::string elsewhere = FreshFolder("picture-beside-program");
  WriteText(elsewhere + "/k", "{Space}");
  const ProgramResult r = RunProgramFile(
      "paycalc_a", {"--headless", "--at", "2001-11-19 10:00:00", "--keys", "k", "--screenshot", "s.png"}, elsewhere);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::exists(elsewhere + "/s.png"));
}

TEST(PictureLookup, NoPictureAnywhereEndsWithCode2NamingEveryPlaceLookedIn) {
  const std::string prefix = Installed("no-picture-installed", false);
  const ProgramResult r = RunInstalled(prefix, {"--headless"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("LOGO.PIC"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(prefix + "/work"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(prefix + "/share/paycalc"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST(PictureLookup, APictureInTheCurrentDirectoryComesFirstEvenWhenUnreadable) {
  const std::string prefix = Installed("picture-here-first", true);
  fs::create_directory(prefix + "/work/LOGO.PIC");               // there, but cannot be read
  EXPECT_EQ(RunInstalled(prefix, {"--headless"}).exitCode, 21);  // EISDIR, not the installed picture
}

}  // namespace
}  // namespace paycalc::e2e
