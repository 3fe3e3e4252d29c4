// The seven-segment clock of the main screen's header.
#pragma once

namespace paycalc {

// Runs the clock at (x, y) until a key is waiting. The drawing colour current at the
// call is the clock's background; it is current again on return.
void RunClock(int x, int y);

}  // namespace paycalc
