// The machine's local time of day and date, for the hosts that run in real time.
#pragma once

#include "platform/host.h"

namespace paycalc {

TimeOfDay LocalTimeOfDay();
CalendarDate LocalToday();

}  // namespace paycalc
