// Calendar arithmetic for clocks that count milliseconds from a starting moment.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// Reads "YYYY-MM-DD HH:MM:SS" (every part its full count of digits, nothing else):
// "" when it is a moment of the calendar, with date (weekday included) and time set,
// else what is wrong with it in a few words.
std::string ReadCivilMoment(std::string_view text, CalendarDate& date, TimeOfDay& time);

}  // namespace paycalc
