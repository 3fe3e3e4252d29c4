// The running clock on the virtual clock: what each pass redraws, and that the
// screen always ends up showing exactly the time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display.h"
#include "platform/headless/headless_host.h"
#include "platform/platform.h"
#include "widgets/clock.h"
#include "widgets/segment.h"

namespace paycalc {
namespace {

// Tests the clock in two layers. The ClockPlan tests check which parts change between two times
// and how times are written. The ClockRunTest cases start a headless host at a chosen time, supply
// a key, and call RunClock, which returns once a key is waiting; the pixels it left are then
// compared with the same time drawn once on a fresh bar, or checked one by one.
TimeOfDay At(int hour, int minute, int second) { return {hour, minute, second, 0}; }

// Each redraw holds an x offset, the old text and the new. Cells are 16 pixels wide, so hours
// start at 0, minutes at 3 x 16 = 48, seconds at 96 and their units digit at 112. The units go
// alone while the tens stay the same.
TEST(ClockPlan, RedrawsOnlyWhatChangedSecondsFirst) {
  struct Case {
    const char* name;
    TimeOfDay shown;
    TimeOfDay now;
    std::vector<ClockRedraw> redraws;
  } const cases[] = {
      {"same second", At(10, 0, 9), At(10, 0, 9), {}},
      {"tens of seconds change", At(10, 0, 9), At(10, 0, 10), {{96, "09", "10"}}},
      {"units only", At(10, 0, 10), At(10, 0, 11), {{112, "0", "1"}}},
      {"new hour", At(12, 59, 59), At(13, 0, 0), {{96, "59", "00"}, {48, "59", "00"}, {0, "12", "13"}}},
      {"midnight", At(23, 59, 59), At(0, 0, 0), {{96, "59", "00"}, {48, "59", "00"}, {0, "23", "00"}}},
      {"minute without its second", At(9, 5, 30), At(9, 6, 30), {{48, "05", "06"}}},
      {"units digit of a skipped second", At(9, 5, 30), At(9, 5, 32), {{112, "0", "2"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlanClockRedraw(c.shown, c.now), c.redraws) << c.name;
  }
}

TEST(ClockPlan, TimeTexts) {
  EXPECT_EQ(TwoDigits(7), "07");
  EXPECT_EQ(TwoDigits(0), "00");
  EXPECT_EQ(TwoDigits(59), "59");
  EXPECT_EQ(ClockText(At(9, 5, 0)), "09:05:00");
  EXPECT_EQ(ClockText(At(23, 59, 59)), "23:59:59");
}

class ClockRunTest : public ::testing::Test {
 protected:
  static constexpr int X = 260;
  static constexpr int Y = 10;
  static constexpr std::uint8_t Background = 7;

  // Uninstalls the host while it still exists; the fixture's unique_ptr destroys it only after
  // this.
  void TearDown() override { InstallHost(nullptr); }

  void Start(TimeOfDay time, bool mono = false) {
    HeadlessOptions options;
    options.startTime = time;
    options.mono = mono;
    host = std::make_unique<HeadlessHost>(options);
    InstallHost(host.get());
    // The display starts on the installed host, so InstallHost has to come first. A new host also
    // puts the virtual time back to 0 for each case in a loop.
    InitDisplay();
    PaintBar();
  }

  // The header bar the clock runs on, in the clock's background.
  void PaintBar() {
    SetColor(Background);
    // Uses the colour actually in force, not Background: on a monochrome host SetColor(7) ends up
    // as 15.
    Screen().SetSolidFill(CurrentColour());
    Screen().Bar(X - 4, Y - 4, X + 131, Y + 20);
  }

  // Only queues the wait and the key, so call it before RunClock, which would otherwise have no
  // key to end on.
  void KeyAfter(int ms, KeyStroke key = {13, 28}) {
    ScriptItem wait;
    wait.kind = ScriptItem::Kind::Wait;
    wait.waitMs = ms;
    ScriptItem press;
    press.key = key;
    host->QueueItems({wait, press});
  }

  // The clock's area as it is now.
  std::vector<std::uint8_t> ClockArea() {
    std::vector<std::uint8_t> pixels;
    for (int y = Y - 4; y <= Y + 20; ++y) {
      for (int x = X - 4; x <= X + 131; ++x) pixels.push_back(Screen().GetPixel(x, y));
    }
    return pixels;
  }

  // The clock's area as a fresh bar with the text drawn once in colour 0.
  std::vector<std::uint8_t> FreshClock(const std::string& text) {
    PaintBar();
    SetBlack();
    DrawSegmentText(X, Y, text);
    SetColor(Background);
    return ClockArea();
  }

  std::unique_ptr<HeadlessHost> host;
};

TEST_F(ClockRunTest, ScreenShowsExactlyTheNewTime) {
  struct Case {
    TimeOfDay start;
    int runMs;
    const char* shown;
  } const cases[] = {
      {At(10, 0, 9), 1000, "10:00:10"},   {At(10, 0, 10), 1000, "10:00:11"}, {At(12, 59, 59), 1000, "13:00:00"},
      {At(23, 59, 59), 1000, "00:00:00"}, {At(10, 0, 0), 20000, "10:00:20"}, {At(9, 59, 58), 3000, "10:00:01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Start(c.start);
    KeyAfter(c.runMs);
    RunClock(X, Y);
    EXPECT_EQ(host->NowMs(), c.runMs);  // it saw the key as soon as it came
    EXPECT_EQ(CurrentColour(), Background);
    EXPECT_TRUE(KeyWaiting());  // the key is left for the caller
    // Read the screen before calling FreshClock, which paints over the same area.
    const std::vector<std::uint8_t> drawn = ClockArea();
    EXPECT_EQ(drawn, FreshClock(c.shown));
  }
}

TEST_F(ClockRunTest, KeyAlreadyWaitingDrawsTheTimeOnce) {
  Start(At(8, 7, 6));
  host->PressNow({0, 59});
  RunClock(X, Y);
  EXPECT_EQ(host->NowMs(), 0);
  EXPECT_EQ(CurrentColour(), Background);
  EXPECT_EQ(WaitKey(), (KeyStroke{0, 59}));
  const std::vector<std::uint8_t> drawn = ClockArea();
  EXPECT_EQ(drawn, FreshClock("08:07:06"));
}

TEST_F(ClockRunTest, ClockDrawsOnlyOnTheCallersColour) {
  // Nothing outside the eight cells is touched, and the bar keeps its colour
  // wherever there is no digit.
  Start(At(10, 0, 9));
  SetColor(0);
  Screen().SetSolidFill(4);
  Screen().Bar(0, 0, 639, 479);
  // RunClock takes the current colour as its background, so erased segments turn 7 here while
  // untouched pixels stay 4.
  SetColor(Background);
  KeyAfter(1000);
  RunClock(X, Y);
  int zero = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const std::uint8_t pixel = Screen().GetPixel(x, y);
      // Eight cells span 7 x 16 + 12 = 124 pixels and a digit is 17 rows high, hence the last
      // offsets 123 and 16.
      const bool inClock = x >= X && x <= X + 123 && y >= Y && y <= Y + 16;
      if (inClock) {
        ASSERT_TRUE(pixel == 4 || pixel == 0 || pixel == Background) << x << ", " << y;
      } else {
        ASSERT_EQ(pixel, 4) << x << ", " << y;
      }
      zero += pixel == 0;
    }
  }
  // Without this, a clock that drew nothing would pass the checks above.
  EXPECT_GT(zero, 0);
}

TEST_F(ClockRunTest, MonochromeDigitsAreBlackOnWhite) {
  Start(At(10, 0, 9), true);
  KeyAfter(1000);
  RunClock(X, Y);
  EXPECT_EQ(CurrentColour(), 15);
  for (std::uint8_t pixel : ClockArea()) EXPECT_TRUE(pixel == 0 || pixel == 15);
  const std::vector<std::uint8_t> drawn = ClockArea();
  EXPECT_EQ(drawn, FreshClock("10:00:10"));
}

}  // namespace
}  // namespace paycalc
