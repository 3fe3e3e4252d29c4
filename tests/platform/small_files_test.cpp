// Files read and written whole by the platform: how much of a file is ever read,
// what is not read at all, and a file written whole or not at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/headless/key_script.h"
#include "platform/headless/key_script_file.h"
#include "platform/posix_files.h"
#include "platform/settings_file.h"
#include "support/scratch_folder.h"

namespace paycalc {
namespace {

class SmallFiles : public ::testing::Test {
 protected:
  std::string Put(const std::string& name, const std::string& text) {
    std::ofstream(folder_.Path(name), std::ios::binary) << text;
    return folder_.Path(name);
  }
  std::string Pipe(const std::string& name) {
    mkfifo(folder_.Path(name).c_str(), 0600);
    return folder_.Path(name);
  }
  testing::ScratchFolder folder_{"small-files"};
};

// Up to the limit is read whole; one byte more is "too long" with the first limit
// bytes kept; a pipe without a writer or /dev/zero is never waited for nor read
// when only a plain file may be there; read as it comes, /dev/zero stops at the limit.
TEST_F(SmallFiles, AreReadUpToTheLimitAndNoFurther) {
  struct Case {
    std::string path;
    bool plainOnly;
    int error;
    bool notPlain, tooLong;
    std::size_t kept;
  };
  const Case cases[] = {
      {Put("exact", std::string(100, 'a')), true, 0, false, false, 100},
      {Put("longer", std::string(101, 'a')), true, 0, false, true, 100},
      {Put("empty", ""), true, 0, false, false, 0},
      {Pipe("pipe"), true, 0, true, false, 0},
      {"/dev/zero", true, 0, true, false, 0},
      {"/dev/zero", false, 0, false, true, 100},
      {folder_.Folder(), false, EISDIR, false, false, 0},
      {folder_.Path("missing"), true, ENOENT, false, false, 0},
  };
  for (const Case& c : cases) {
    const Result<CappedText> read = ReadCappedText(c.path, 100, c.plainOnly);
    EXPECT_EQ(read ? 0 : read.error().number, c.error) << c.path;
    const CappedText none;
    const CappedText& text = read ? *read : none;
    EXPECT_EQ(text.notPlainFile, c.notPlain) << c.path;
    EXPECT_EQ(text.tooLong, c.tooLong) << c.path;
    EXPECT_EQ(text.text.size(), c.kept) << c.path;
  }
}

TEST_F(SmallFiles, SettingsThatAreNoSmallPlainFileGiveOneProblemAndNoSettings) {
  const struct {
    std::string path;
    const char* problem;
  } cases[] = {
      {Pipe("pipe.conf"), "not a plain file (a pipe or a device): not read"},
      {"/dev/zero", "not a plain file (a pipe or a device): not read"},
      {Put("long.conf", "mono = yes\n" + std::string(SettingsFileLimit, '#')), "longer than 64 KiB: not read"},
      {folder_.Folder(), "cannot read it: Is a directory"},
  };
  for (const auto& c : cases) {
    std::vector<SettingsProblem> problems;
    const Settings settings = ReadSettings(c.path, problems);
    ASSERT_EQ(problems.size(), 1u) << c.path;
    EXPECT_EQ(problems[0].line, 0) << c.path;
    EXPECT_EQ(problems[0].what, c.problem) << c.path;
    EXPECT_FALSE(settings.mono.has_value()) << c.path;
  }
  std::vector<SettingsProblem> problems;
  EXPECT_EQ(
      ReadSettings(Put("at-limit.conf", "mono = yes\n" + std::string(SettingsFileLimit - 11, '\n')), problems).mono,
      true);
  EXPECT_TRUE(problems.empty());
}

TEST_F(SmallFiles, KeyScriptFilesAreRefusedAsUsageErrorsWhenNoScript) {
  const std::string big = Put("big", std::string(KeyScriptLimit + 1, 'a'));
  const struct {
    std::string path;
    int error;
    const char* refusal;
  } cases[] = {
      {folder_.Folder(), 0, "is a folder, not a file"},
      {"/dev/zero", 0, "longer than 8 MiB, the most a key script may be"},
      {big, 0, "longer than 8 MiB, the most a key script may be"},
      {folder_.Path("missing"), ENOENT, ""},
  };
  for (const auto& c : cases) {
    const Result<std::string> script = ReadKeyScriptText(c.path);
    ASSERT_FALSE(script) << c.path;
    EXPECT_EQ(script.error().number, c.error) << c.path;
    EXPECT_EQ(script.error().message, c.refusal) << c.path;
  }
  const Result<std::string> fine = ReadKeyScriptText(Put("fine", "{Enter}"));
  ASSERT_TRUE(fine) << fine.error().message;
  EXPECT_EQ(*fine, "{Enter}");
}

// Written under a temporary name and renamed: an old file is replaced only by a
// whole new one, and a failure leaves the old one and no temporary.
TEST_F(SmallFiles, AFileWrittenWholeReplacesTheOldOneOrLeavesIt) {
  const std::string path = Put("tones.csv", "old");
  EXPECT_TRUE(WriteFileWhole(path, "new"));
  EXPECT_EQ(testing::ReadFileText(path), "new");
  std::filesystem::create_directory(folder_.Path("taken"));
  for (const auto& [taken, error] :
       {std::pair{folder_.Path("taken"), EISDIR}, std::pair{folder_.Path("missing/file"), ENOENT}}) {
    const Outcome written = WriteFileWhole(taken, "x");
    ASSERT_FALSE(written) << taken;
    EXPECT_EQ(written.error().number, error) << taken;
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.Folder()))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"taken", "tones.csv"}));
}

}  // namespace
}  // namespace paycalc
