/*
 * Drives the headless host the way the program would: a test queues a script or files on Host(),
 * then calls the platform functions and looks at what they return and what the host recorded.
 * Script items are taken up as the program looks for keys, and waits move a virtual clock, so
 * times can be compared exactly. The disk reads are the exception, as they work on real devices
 * and files in a temporary folder.
 */
#include "platform/headless/headless_host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "common/civil_time.h"
#include "platform/platform.h"
#include "platform/posix_files.h"
#include "support/headless_fixture.h"

namespace paycalc {
namespace {

using testing::HeadlessTest;

TEST_F(HeadlessTest, KeysArriveOneAtATimeAsTheProgramLooks) {
  Host().QueueScript("ab");
  EXPECT_TRUE(KeyWaiting());
  // The look moved only 'a' into the key queue; 'b' is still in the script.
  EXPECT_EQ(Host().Keys().Size(), 1u);
  EXPECT_EQ(WaitKey().ch, 'a');
  EXPECT_EQ(WaitKey().ch, 'b');
}

// Scripts are read as they are typed: what is queued after one comes after it.
TEST_F(HeadlessTest, ScriptsAndKeysQueuedAfterThemComeInOrder) {
  Host().QueueScript("a{burst}bc{end}");
  Host().QueueScript("d");
  Host().QueueKey(KeyStroke{'e', 18});
  EXPECT_EQ(WaitKey().ch, 'a');
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(Host().Keys().Size(), 2u);
  // Keys can still be in the unread script or already in the queue, so the loop stops only when
  // both are used up.
  std::string typed;
  while (!Host().ScriptDone() || !Host().Keys().Empty()) typed += static_cast<char>(WaitKey().ch);
  EXPECT_EQ(typed, "bcde");
}

TEST_F(HeadlessTest, ABurstIsWaitingAllAtOnce) {
  Host().QueueScript("{burst}ab{end}c");
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(Host().Keys().Size(), 2u);
}

TEST_F(HeadlessTest, ExtendedKeysReadAsZeroThenScanCode) {
  Host().QueueScript("{F1}x");
  EXPECT_EQ(ReadKeyByte(), 0);
  // F1 is one stroke read as two bytes. After the 0 the scan code is still owed, so a key must
  // count as waiting.
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKeyByte(), 59);
  EXPECT_EQ(ReadKeyByte(), 'x');
}

TEST_F(HeadlessTest, AWaitHoldsTheNextKeyOnTheVirtualClock) {
  Host().QueueScript("{wait 5000}z");
  EXPECT_FALSE(KeyWaiting());
  // 4999 ms is one short of the wait, and the next single millisecond completes it. The looks in
  // between cost no time, so the clock ends at exactly 5000.
  WaitMs(4999);
  EXPECT_FALSE(KeyWaiting());
  WaitMs(1);
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(Host().NowMs(), 5000);
}

TEST_F(HeadlessTest, AUsedUpScriptEndsTheRunAtTheNextKeyWait) {
  Host().QueueScript("q");
  // The first WaitKey takes 'q'; the second finds the script used up and ends the run with code 0
  // instead of blocking.
  EXPECT_EQ(RunUntilEnd([] {
              WaitKey();
              WaitKey();
            }),
            0);
  EXPECT_EQ(RunUntilEnd([] { IdleUntilKey(10); }), 0);
}

TEST_F(HeadlessTest, ALookingLoopEndsRatherThanSpinningForever) {
  // The loop has no wait in it, so the run can end only from within KeyWaiting itself.
  EXPECT_EQ(RunUntilEnd([] {
              while (!KeyWaiting()) {
              }
            }),
            0);
}

TEST_F(HeadlessTest, TonesAreLoggedWithStartAndLength) {
  WaitMs(10);
  SoundTone(440);
  WaitMs(100);
  SoundOff();
  SoundTone(1500);
  WaitMs(50);
  // No SoundOff comes before this tone, so starting it must also close the 1500 Hz one: 110 to 160
  // ms, a length of 50.
  SoundTone(494);
  WaitMs(20);
  // The last tone is still sounding here, yet the log must already give it the 20 ms that have
  // passed.
  const auto& tones = Host().Tones();
  ASSERT_EQ(tones.size(), 3u);
  EXPECT_EQ(tones[0].startMs, 10);
  EXPECT_EQ(tones[0].hz, 440);
  EXPECT_EQ(tones[0].ms, 100);
  EXPECT_EQ(tones[1].hz, 1500);
  EXPECT_EQ(tones[1].ms, 50);
  EXPECT_EQ(tones[2].startMs, 160);
  EXPECT_EQ(tones[2].ms, 20);
}

TEST_F(HeadlessTest, TheClockRunsOnVirtualTimeAcrossMidnight) {
  HeadlessOptions options;
  options.startDate = {2001, 12, 31, 1};
  options.startTime = {23, 59, 59, 0};
  Start(options);
  WaitMs(999);
  EXPECT_EQ(ClockTime().second, 59);
  WaitMs(1);
  const TimeOfDay t = ClockTime();
  // Packing the time into one number checks all three parts at once: 23:59:59 would give 235959,
  // and only midnight gives 0.
  EXPECT_EQ(t.hour * 10000 + t.minute * 100 + t.second, 0);
  const CalendarDate d = TodayDate();
  EXPECT_EQ(d.year, 2002);
  EXPECT_EQ(d.month, 1);
  EXPECT_EQ(d.day, 1);
  EXPECT_EQ(d.weekday, 2);  // 1 January 2002 was a Tuesday
}

// Weekdays count from Monday as 1, so the Thursday of 1 January 1970 is 4. The leap day of 2000
// exists because that century year is divisible by 400.
TEST(CivilTime, WeekdaysOfKnownDates) {
  EXPECT_EQ(CivilFromDays(DaysFromCivil(2001, 11, 19)).weekday, 1);
  EXPECT_EQ(CivilFromDays(DaysFromCivil(2000, 2, 29)).weekday, 2);
  EXPECT_EQ(CivilFromDays(DaysFromCivil(1970, 1, 1)).weekday, 4);
}

TEST_F(HeadlessTest, FilesComeFromTheTableOrDiskWithErrorNumbers) {
  Host().AddFile("LOGO.PIC", {1, 2, 3});
  EXPECT_EQ(ReadFileStart("LOGO.PIC", 100).bytes.size(), 3u);
  const FileData head = ReadFileStart("LOGO.PIC", 2);
  EXPECT_EQ(head.bytes.size(), 2u);
  // The length is the whole file's, even when fewer bytes were asked for, so a caller can tell
  // that the start was cut.
  EXPECT_EQ(head.length, 3u);
  EXPECT_EQ(ReadFileStart("/nonexistent/file", 100).error, 2);
}

// Whatever the name stands for, a read takes at most what was asked and never
// waits: endless devices, a pipe nobody writes to, a huge sparse file.
TEST(DiskFiles, ReadsAreBoundedAndNeverWait) {
  const std::string dir = ::testing::TempDir() + "/paycalc-reads";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string fifo = dir + "/fifo", sparse = dir + "/sparse";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  // Growing the file by ftruncate gives it a 3 GiB length without writing data; that length does
  // not fit a signed 32-bit number.
  ASSERT_EQ(::ftruncate(fd, 3LL << 30), 0);
  ::close(fd);
  struct Case {
    std::string path;
    bool plain;
    std::size_t bytes;
    std::uint64_t length;
  } const cases[] = {
      {"/dev/zero", false, 9009, 9009}, {"/dev/urandom", false, 9009, 9009},
      {"/dev/null", false, 0, 0},       {fifo, false, 0, 0},
      {sparse, true, 9009, 3ULL << 30},
  };
  for (const Case& c : cases) {
    // Only the plain file reports its full size as length; for devices and the pipe the length is
    // just the number of bytes obtained.
    const FileData data = ReadFileStartFromDisk(c.path, 9009);
    EXPECT_EQ(data.error, 0) << c.path;
    EXPECT_EQ(data.plainFile, c.plain) << c.path;
    EXPECT_EQ(data.bytes.size(), c.bytes) << c.path;
    EXPECT_EQ(data.length, c.length) << c.path;
  }
  // A writer that holds the pipe open and writes nothing: still no wait.
  const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  // Linux opens a pipe for reading and writing at once even with nobody at the other end, whereas
  // a write-only open with O_NONBLOCK would fail.
  ASSERT_GE(writer, 0);
  EXPECT_EQ(ReadFileStartFromDisk(fifo, 9009).bytes.size(), 0u);
  ::close(writer);
  EXPECT_EQ(ReadFileStartFromDisk(dir, 9009).error, EISDIR);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace paycalc

namespace paycalc {
namespace {

TEST_F(HeadlessTest, ClosingTheWindowEndsTheRunWithCodeZeroAtTheNextLook) {
  Host().QueueScript("a{close}b");
  EXPECT_EQ(WaitKey().ch, 'a');
  EXPECT_EQ(RunUntilEnd([] { KeyWaiting(); }), 0);
  EXPECT_FALSE(Host().ScriptDone());  // the key after the close is never typed
}

}  // namespace
}  // namespace paycalc

namespace paycalc {
namespace {

TEST_F(HeadlessTest, ASnapAfterAWaitShowsTheScreenOnceTheTimeHasPassed) {
  Host().QueueScript("{wait 3000}{snap later}x");
  // -1 tells a snap that was never taken from one taken at time 0.
  std::int64_t snappedAt = -1;
  Host().OnSnap([&](const std::string&) { snappedAt = Host().NowMs(); });
  EXPECT_EQ(WaitKey().ch, 'x');
  EXPECT_EQ(snappedAt, 3000);
}

}  // namespace
}  // namespace paycalc
