#include "platform/headless/headless_host.h"

#include <gtest/gtest.h>

#include "platform/civil_time.h"
#include "platform/platform.h"
#include "support/headless_fixture.h"

namespace paycalc {
namespace {

using testing::HeadlessTest;

TEST_F(HeadlessTest, KeysArriveOneAtATimeAsTheProgramLooks) {
  Host().QueueScript("ab");
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(Host().Keys().Size(), 1u);
  EXPECT_EQ(WaitKey().ch, 'a');
  EXPECT_EQ(WaitKey().ch, 'b');
}

TEST_F(HeadlessTest, ABurstIsWaitingAllAtOnce) {
  Host().QueueScript("{burst}ab{end}c");
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(Host().Keys().Size(), 2u);
}

TEST_F(HeadlessTest, ExtendedKeysReadAsZeroThenScanCode) {
  Host().QueueScript("{F1}x");
  EXPECT_EQ(ReadKeyByte(), 0);
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKeyByte(), 59);
  EXPECT_EQ(ReadKeyByte(), 'x');
}

TEST_F(HeadlessTest, AWaitHoldsTheNextKeyOnTheVirtualClock) {
  Host().QueueScript("{wait 5000}z");
  EXPECT_FALSE(KeyWaiting());
  WaitMs(4999);
  EXPECT_FALSE(KeyWaiting());
  WaitMs(1);
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(Host().NowMs(), 5000);
}

TEST_F(HeadlessTest, AUsedUpScriptEndsTheRunAtTheNextKeyWait) {
  Host().QueueScript("q");
  EXPECT_EQ(RunUntilEnd([] {
              WaitKey();
              WaitKey();
            }),
            0);
  EXPECT_EQ(RunUntilEnd([] { IdleUntilKey(10); }), 0);
}

TEST_F(HeadlessTest, ALookingLoopEndsRatherThanSpinningForever) {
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
  SoundTone(494);
  WaitMs(20);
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
  EXPECT_EQ(t.hour * 10000 + t.minute * 100 + t.second, 0);
  const CalendarDate d = TodayDate();
  EXPECT_EQ(d.year, 2002);
  EXPECT_EQ(d.month, 1);
  EXPECT_EQ(d.day, 1);
  EXPECT_EQ(d.weekday, 2);  // 1 January 2002 was a Tuesday
}

TEST(CivilTime, WeekdaysOfKnownDates) {
  EXPECT_EQ(CivilFromDays(DaysFromCivil(2001, 11, 19)).weekday, 1);
  EXPECT_EQ(CivilFromDays(DaysFromCivil(2000, 2, 29)).weekday, 2);
  EXPECT_EQ(CivilFromDays(DaysFromCivil(1970, 1, 1)).weekday, 4);
}

TEST_F(HeadlessTest, FilesComeFromTheTableOrDiskWithErrorNumbers) {
  Host().AddFile("LOGO.PIC", {1, 2, 3});
  EXPECT_EQ(ReadWholeFile("LOGO.PIC").bytes.size(), 3u);
  EXPECT_EQ(ReadWholeFile("/nonexistent/file").error, 2);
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
  std::int64_t snappedAt = -1;
  Host().OnSnap([&](const std::string&) { snappedAt = Host().NowMs(); });
  EXPECT_EQ(WaitKey().ch, 'x');
  EXPECT_EQ(snappedAt, 3000);
}

}  // namespace
}  // namespace paycalc
