// Placeholder until the seven-segment clock lands: waits for a key without drawing.
#include "widgets/clock.h"

#include "platform/platform.h"

namespace paycalc {

void RunClock(int, int) {
  while (!KeyWaiting()) IdleUntilKey(50);
}

}  // namespace paycalc
