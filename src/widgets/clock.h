// The seven-segment clock of the main screen's header: HH:MM:SS in 16-pixel cells,
// kept current while the caller waits for a key.
#pragma once

#include <string>
#include <vector>

#include "platform/host.h"

namespace paycalc {

// Where each part of the time sits, counted from the clock's x.
inline constexpr int ClockHourOffset = 0;
inline constexpr int ClockMinuteOffset = 48;
inline constexpr int ClockSecondOffset = 96;
inline constexpr int ClockSecondUnitsOffset = 112;

// Runs the clock at (x, y) until a key is waiting; the key is left for the caller.
// The drawing colour current at the call is the clock's background: a changed
// character is erased by drawing its old shape in it, and the new one is drawn in
// colour 0. That colour is current again on return.
void RunClock(int x, int y);

// A number 0..99 as two digits with a leading zero.
std::string TwoDigits(int value);
// The full clock text HH:MM:SS.
std::string ClockText(const TimeOfDay& time);

// One redraw of the clock: erase oldText and draw newText at x + offset.
struct ClockRedraw {
  int offset = 0;
  std::string oldText;
  std::string newText;
  friend bool operator==(const ClockRedraw&, const ClockRedraw&) = default;
};
// What a pass of the clock redraws when the time moves from shown to now, in
// drawing order: seconds (the units digit alone when the tens stay), then minutes,
// then hours. Unchanged parts are not redrawn.
std::vector<ClockRedraw> PlanClockRedraw(const TimeOfDay& shown, const TimeOfDay& now);

}  // namespace paycalc
