// Files written whole or not at all: what is in the folder after a commit, after the
// file is dropped, and after a signal ends the process half-way, for both kinds of
// temporary file.
#include "platform/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/scratch_folder.h"

namespace paycalc {
namespace {

using testing::ReadFileText;
using testing::ScratchFolder;
using Temporary = WholeFile::Temporary;

// Directory order is unspecified, so the names are sorted to compare with a fixed list. Names
// starting with a dot are listed too, which is how a temporary left behind shows up.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Puts the old file in place with plain stdio, so that what a test starts from does not depend on
// WholeFile.
void Write(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

const Temporary BothKinds[] = {Temporary::UnnamedWherePossible, Temporary::Hidden};

TEST(WholeFile, TakesItsNameOnlyWhenCommittedKeepingTheOldMode) {
  for (const Temporary kind : BothKinds) {
    ScratchFolder folder("whole");
    const std::string path = folder.Path("sheets.csv");
    Write(path, "old");
    // Set by hand so that the mode checked after the commit can be told from the one a new file
    // would usually get.
    chmod(path.c_str(), 0600);
    auto created = WholeFile::Create(path, kind);
    ASSERT_TRUE(created) << created.error().number;
    auto& file = *created;
    ASSERT_TRUE(file->Write("new ", 4));
    ASSERT_TRUE(file->Write("text", 4));
    // Both writes have succeeded by now, yet a reader of the path must still see the old text
    // until Commit.
    EXPECT_EQ(ReadFileText(path), "old");
    EXPECT_TRUE(file->Commit());
    EXPECT_EQ(ReadFileText(path), "new text");
    EXPECT_EQ(Names(folder.Folder()), std::vector<std::string>{"sheets.csv"});
    struct stat status {};
    stat(path.c_str(), &status);
    // The mask drops the file type bits and leaves the permissions to compare.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    // A committed file takes no more text: a late write fails instead of changing the file now in
    // place.
    EXPECT_EQ(file->Write("more", 4).error().number, EINVAL);
  }
}

TEST(WholeFile, DroppedItLeavesTheOldFileAndNothingElse) {
  for (const Temporary kind : BothKinds) {
    ScratchFolder folder("whole");
    Write(folder.Path("sheets.csv"), "old");
    auto created = WholeFile::Create(folder.Path("sheets.csv"), kind);
    ASSERT_TRUE(created);
    // The owning pointer is moved out of the result, so the reset below destroys the file with
    // neither Commit nor Discard called.
    auto file = std::move(*created);
    (void)file->Write("half", 4);
    file.reset();
    EXPECT_EQ(Names(folder.Folder()), std::vector<std::string>{"sheets.csv"});
    EXPECT_EQ(ReadFileText(folder.Path("sheets.csv")), "old");
    // Made new and dropped: no file at all.
    auto createdFresh = WholeFile::Create(folder.Path("new.csv"), kind);
    ASSERT_TRUE(createdFresh);
    auto& fresh = *createdFresh;
    fresh->Discard();
    // After Discard a commit has to fail, or the caller would believe that new.csv exists.
    EXPECT_EQ(fresh->Commit().error().number, ECANCELED);
    EXPECT_EQ(Names(folder.Folder()), std::vector<std::string>{"sheets.csv"});
  }
}

// Files of many megabytes go to the disk while they are written, on a thread of the
// file's own: what is committed is still exactly what was written, in order and at
// offsets from several threads, and a large file dropped half-way leaves nothing.
TEST(WholeFile, ALargeFileSyncedAsItIsWrittenIsCommittedWhole) {
  for (const Temporary kind : BothKinds) {
    ScratchFolder folder("whole");
    const std::string path = folder.Path("sheets.csv");
    // Twelve parts of 3 MiB make 36 MiB. Each is filled with its own letter, 'a' to 'l', so a part
    // that lands in the wrong place changes the text.
    constexpr std::size_t Part = 3u << 20;
    constexpr int Parts = 12;
    std::string expected;
    for (int part = 0; part < Parts; ++part) expected += std::string(Part, static_cast<char>('a' + part));
    auto created = WholeFile::Create(path, kind);
    ASSERT_TRUE(created);
    auto& file = *created;
    // The first 6 MiB go in order; the other ten parts follow at offsets, each from its own
    // thread, starting where this write ends and never overlapping.
    ASSERT_TRUE(file->Write(expected.data(), 2 * Part));
    std::vector<std::thread> writers;
    std::atomic<int> failed = 0;
    for (int part = 2; part < Parts; ++part) {
      // The part number is captured by value because the loop goes on changing it; everything else
      // is shared by reference and outlives the threads, which are joined below.
      writers.emplace_back([&, part] {
        const std::size_t at = static_cast<std::size_t>(part) * Part;
        if (!file->WriteAt(expected.data() + at, Part, at)) ++failed;
      });
    }
    // Every writer has to be done before the end is set and the file committed, and before the
    // failure count is read.
    for (std::thread& writer : writers) writer.join();
    EXPECT_EQ(failed, 0);
    ASSERT_TRUE(file->EndAt(expected.size()));
    ASSERT_TRUE(file->Commit());
    // Compared inside EXPECT_TRUE so that a mismatch does not print two texts of 36 MiB.
    EXPECT_TRUE(ReadFileText(path) == expected);
    EXPECT_EQ(Names(folder.Folder()), std::vector<std::string>{"sheets.csv"});

    auto dropped = WholeFile::Create(folder.Path("dropped.csv"), kind);
    ASSERT_TRUE(dropped);
    ASSERT_TRUE((*dropped)->Write(expected.data(), expected.size()));
    // The arrow reaches the owning pointer held in the result, so this destroys the file itself,
    // again without a commit.
    dropped->reset();
    EXPECT_EQ(Names(folder.Folder()), std::vector<std::string>{"sheets.csv"});
  }
}

// The file named holds exactly what was written, and no more of the disk than that,
// however its writes went: in order, at offsets, cut short by its end or written on
// after it.
TEST(WholeFile, WhatIsNamedIsExactlyWhatWasWrittenHoweverTheWritesWent) {
  constexpr std::size_t MB = 1u << 20;
  std::string text;
  // Counting upwards, "0,1,2,", gives a text that does not repeat in step with the writes, so a
  // piece that is shifted or swapped is noticed. 6 MiB covers the longest case, 5 MiB and 7 bytes.
  for (std::size_t i = 0; text.size() < 6 * MB; ++i) text += std::to_string(i) + ",";
  const struct {
    const char* name;
    std::function<void(WholeFile&)> write;
    std::string expected;
  } cases[] = {
      {"written in order",
       [&](WholeFile& file) {
         for (std::size_t at = 0; at < 5 * MB; at += MB / 4) ASSERT_TRUE(file.Write(text.data() + at, MB / 4));
       },
       text.substr(0, 5 * MB)},
      {"written at offsets, the last part first, no end given",
       [&](WholeFile& file) {
         // This part ends at 3 MiB + 2 MiB + 7 bytes. With no EndAt, that furthest byte written
         // sets the length, although the write after it ends lower.
         ASSERT_TRUE(file.WriteAt(text.data() + 3 * MB, 2 * MB + 7, 3 * MB));
         ASSERT_TRUE(file.WriteAt(text.data(), 3 * MB, 0));
       },
       text.substr(0, 5 * MB + 7)},
      {"cut short by the end",
       [&](WholeFile& file) {
         ASSERT_TRUE(file.Write(text.data(), 1));
         ASSERT_TRUE(file.WriteAt(text.data() + 1, 4 * MB, 1));
         // 4 MiB and 1 byte are written by now; all beyond 2 MiB + 3 must be gone from the named
         // file.
         ASSERT_TRUE(file.EndAt(2 * MB + 3));
       },
       text.substr(0, 2 * MB + 3)},
      {"written on in order after the end",
       [&](WholeFile& file) {
         ASSERT_TRUE(file.Write(text.data(), 2 * MB));
         // Moving the end back also moves the place where Write goes on: the next 3 MiB start at 1
         // MiB + 5 and end at 4 MiB + 5, over the tail of the first write.
         ASSERT_TRUE(file.EndAt(MB + 5));
         ASSERT_TRUE(file.Write(text.data() + MB + 5, 3 * MB));
       },
       text.substr(0, 4 * MB + 5)},
  };
  for (const auto& c : cases) {
    for (const Temporary kind : BothKinds) {
      ScratchFolder folder("whole");
      const std::string path = folder.Path("sheets.csv");
      auto created = WholeFile::Create(path, kind);
      ASSERT_TRUE(created);
      c.write(**created);
      ASSERT_TRUE((*created)->Commit()) << c.name;
      EXPECT_TRUE(ReadFileText(path) == c.expected) << c.name << ": " << ReadFileText(path).size() << " bytes";
      struct stat status {};
      ASSERT_EQ(stat(path.c_str(), &status), 0);
      // st_blocks counts units of 512 bytes. Space set aside past the end would not show in the
      // file's length, only here; a quarter of a MiB is allowed for rounding.
      EXPECT_LE(static_cast<std::uint64_t>(status.st_blocks) * 512, c.expected.size() + MB / 4) << c.name;
      EXPECT_EQ(Names(folder.Folder()), std::vector<std::string>{"sheets.csv"});
    }
  }
}

TEST(WholeFile, ALinkIsFollowedToTheFileItNames) {
  ScratchFolder folder("whole");
  Write(folder.Path("real.csv"), "old");
  // The target is relative, so it is looked up from the link's own folder and not from the working
  // directory.
  std::filesystem::create_symlink("real.csv", folder.Path("link.csv"));
  auto created = WholeFile::Create(folder.Path("link.csv"));
  ASSERT_TRUE(created);
  auto& file = *created;
  (void)file->Write("new", 3);
  ASSERT_TRUE(file->Commit());
  // Renaming a temporary over the link's own name would have turned it into a plain file and left
  // real.csv old.
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("link.csv")));
  EXPECT_EQ(ReadFileText(folder.Path("real.csv")), "new");
}

TEST(WholeFile, RefusesWhatCannotBeMade) {
  ScratchFolder folder("whole");
  std::filesystem::create_directory(folder.Path("dir"));
  const struct {
    std::string path;
    int error;
  } cases[] = {
      {folder.Path("dir"), EISDIR},
      {folder.Path("dir/"), EISDIR},
      {folder.Path("missing/x.csv"), ENOENT},
  };
  for (const auto& c : cases) {
    for (const Temporary kind : BothKinds) {
      // The refusal has to come from Create, before a caller has spent any work on writing.
      const auto created = WholeFile::Create(c.path, kind);
      ASSERT_FALSE(created) << c.path;
      EXPECT_EQ(created.error().number, c.error) << c.path;
    }
  }
}

// A hidden temporary name is removed by each signal that ends the process; the
// process still ends by that signal.
TEST(WholeFile, ASignalThatEndsTheProcessRemovesTheHiddenName) {
  // The default action of each of these signals is to end the process.
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM}) {
    ScratchFolder folder("whole");
    Write(folder.Path("sheets.csv"), "old");
    const pid_t child = fork();
    if (child == 0) {
      auto created = WholeFile::Create(folder.Path("sheets.csv"), Temporary::Hidden);
      // The child reports by exit code, not by assertions, and leaves through _exit, which runs no
      // destructors: neither the file nor the scratch folder is tidied up by normal means.
      if (!created || !(*created)->Write("half", 4)) _exit(100);
      // Two names, the old file and the temporary, prove that there is something for the signal to
      // remove.
      if (Names(folder.Folder()).size() != 2) _exit(101);
      std::raise(signal);
      // Reached only if the signal did not end the process.
      _exit(102);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An exit code of 100 to 102 here tells which step of the child went wrong.
    ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << signal << " exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(Names(folder.Folder()), std::vector<std::string>{"sheets.csv"}) << "signal " << signal;
    EXPECT_EQ(ReadFileText(folder.Path("sheets.csv")), "old");
  }
}

TEST(WholeFile, SameFileOrPlaceComparesFilesNotSpellings) {
  ScratchFolder folder("whole");
  Write(folder.Path("a.csv"), "a");
  Write(folder.Path("b.csv"), "b");
  std::filesystem::create_directory(folder.Path("sub"));
  // A hard link is a second name for the same file, with no path to follow from one to the other,
  // so comparing resolved paths would not be enough.
  std::filesystem::create_hard_link(folder.Path("a.csv"), folder.Path("hard.csv"));
  std::filesystem::create_symlink("a.csv", folder.Path("soft.csv"));
  const std::string f = folder.Folder();
  const struct {
    std::string first, second;
    bool same;
  } cases[] = {
      {f + "/a.csv", f + "/./sub/../a.csv", true},
      {f + "/a.csv", f + "/hard.csv", true},
      {f + "/a.csv", f + "/soft.csv", true},
      {f + "/a.csv", f + "/b.csv", false},
      {f + "/new.csv", f + "/sub/../new.csv", true},  // neither there yet: one place
      {f + "/new.csv", f + "/sub/new.csv", false},
      {f + "/new.csv", f + "/a.csv", false},
      {"/dev/null", "/dev/null", false},  // no regular file: writing both harms neither
  };
  // Names that do not exist yet are the same when they would be made in the same folder under the
  // same name, which is why sub/new.csv differs from new.csv.
  for (const auto& c : cases) EXPECT_EQ(SameFileOrPlace(c.first, c.second), c.same) << c.first << " " << c.second;
}

}  // namespace
}  // namespace paycalc
