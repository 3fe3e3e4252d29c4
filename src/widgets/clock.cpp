/*
 * Shows the running time until a key waits, redrawing just the parts that changed. RunClock draws
 * the whole text once, then compares the time last drawn with the present one through
 * PlanClockRedraw. Each old text is erased in the background colour before the new one is drawn in
 * colour 0, as the segment characters paint no background of their own. Between passes it sleeps
 * until the next second or a key.
 */
#include "widgets/clock.h"

#include <algorithm>

#include "display/display.h"
#include "platform/platform.h"
#include "widgets/segment.h"

namespace paycalc {

namespace {

// How long the clock may sleep: until the next second is due, so that each new
// second is shown at once while the wait costs no CPU. A key ends the sleep early.
int MsToNextSecond(const TimeOfDay& now) { return std::clamp((100 - now.hundredths) * 10, 10, 1000); }

}  // namespace

std::string TwoDigits(int value) {
  return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

std::string ClockText(const TimeOfDay& time) {
  return TwoDigits(time.hour) + ":" + TwoDigits(time.minute) + ":" + TwoDigits(time.second);
}

std::vector<ClockRedraw> PlanClockRedraw(const TimeOfDay& shown, const TimeOfDay& now) {
  std::vector<ClockRedraw> redraws;
  if (now.second != shown.second) {
    const std::string oldSeconds = TwoDigits(shown.second);
    const std::string newSeconds = TwoDigits(now.second);
    // From second 09 to 10 both digits are redrawn at offset 96; from 10 to 11 the units alone, at
    // offset 112.
    if (oldSeconds[0] != newSeconds[0]) {
      redraws.push_back({ClockSecondOffset, oldSeconds, newSeconds});
    } else {
      redraws.push_back({ClockSecondUnitsOffset, oldSeconds.substr(1), newSeconds.substr(1)});
    }
  }
  if (now.minute != shown.minute) {
    redraws.push_back({ClockMinuteOffset, TwoDigits(shown.minute), TwoDigits(now.minute)});
  }
  if (now.hour != shown.hour) {
    redraws.push_back({ClockHourOffset, TwoDigits(shown.hour), TwoDigits(now.hour)});
  }
  return redraws;
}

void RunClock(int x, int y) {
  const std::uint8_t background = CurrentColour();
  TimeOfDay shown = ClockTime();
  SetBlack();
  DrawSegmentText(x, y, ClockText(shown));
  SetColor(background);
  for (;;) {
    const TimeOfDay now = ClockTime();
    for (const ClockRedraw& redraw : PlanClockRedraw(shown, now)) {
      SetColor(background);
      DrawSegmentText(x + redraw.offset, y, redraw.oldText);
      SetBlack();
      DrawSegmentText(x + redraw.offset, y, redraw.newText);
    }
    shown = now;
    // Looked at after the redraw, so the time on the screen is current when the caller takes over.
    if (KeyWaiting()) {
      SetColor(background);
      return;
    }
    IdleUntilKey(MsToNextSecond(now));
  }
}

}  // namespace paycalc
