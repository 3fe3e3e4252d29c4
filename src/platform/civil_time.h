// Calendar arithmetic for clocks that count milliseconds from a starting moment.
#pragma once

#include <cstdint>

#include "platform/host.h"

namespace paycalc {

// Days since 1970-01-01 of a Gregorian date, and back (with the weekday).
std::int64_t DaysFromCivil(int year, int month, int day);
CalendarDate CivilFromDays(std::int64_t days);

// The moment elapsedMs after (date, time), split into date and time of day.
void AddMilliseconds(const CalendarDate& date, const TimeOfDay& time, std::int64_t elapsedMs, CalendarDate& outDate,
                     TimeOfDay& outTime);

}  // namespace paycalc
