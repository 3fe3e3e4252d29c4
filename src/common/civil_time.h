// Calendar arithmetic for clocks that count milliseconds from a starting moment.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/result.h"

namespace paycalc {

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

struct CalendarDate {
  int year = 2001;
  int month = 1;
  int day = 1;
  int weekday = 0;  // 0 Sunday .. 6 Saturday
};

// Days since 1970-01-01 of a Gregorian date, and back (with the weekday).
std::int64_t DaysFromCivil(int year, int month, int day);
CalendarDate CivilFromDays(std::int64_t days);

// The moment elapsedMs after (date, time), split into date and time of day.
void AddMilliseconds(const CalendarDate& date, const TimeOfDay& time, std::int64_t elapsedMs, CalendarDate& outDate,
                     TimeOfDay& outTime);

// A moment of the calendar: its date (weekday included) and time of day.
struct CivilMoment {
  CalendarDate date;
  TimeOfDay time;
};

// Reads "YYYY-MM-DD HH:MM:SS" (every part its full count of digits, nothing else);
// text that is no moment of the calendar fails with error number 0 and what is
// wrong with it in a few words.
Result<CivilMoment> ReadCivilMoment(std::string_view text);

}  // namespace paycalc
