/*
 * Converts between dates and day numbers in whole 400-year eras of 146097 days, and uses both
 * conversions to carry a time of day across midnight.
 */
#include "platform/civil_time.h"

namespace paycalc {

// Howard Hinnant's days-from-civil algorithm (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(int year, int month, int day) {
  // Years are counted from March, so a leap day falls at the year's end and shifts no later month:
  // January 2001 belongs to year 2000.
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yoe = year - era * 400;
  const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CalendarDate CivilFromDays(std::int64_t days) {
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  CalendarDate date;
  date.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February go back to the calendar year that follows their March-based one.
  date.year = static_cast<int>(yoe + era * 400 + (date.month <= 2));
  // 1970-01-01 was a Thursday (4).
  date.weekday = static_cast<int>(((days % 7) + 11) % 7);
  return date;
}

void AddMilliseconds(const CalendarDate& date, const TimeOfDay& time, std::int64_t elapsedMs, CalendarDate& outDate,
                     TimeOfDay& outTime) {
  // Both inputs are read before the matching output is written, so one object may serve as both.
  const std::int64_t startMs = ((time.hour * 60LL + time.minute) * 60 + time.second) * 1000 + time.hundredths * 10;
  const std::int64_t totalMs = startMs + elapsedMs;
  const std::int64_t dayMs = 24LL * 3600 * 1000;
  std::int64_t extraDays = totalMs / dayMs;
  std::int64_t msOfDay = totalMs % dayMs;
  // Division truncates toward zero, so a moment before midnight needs a borrowed day: -1 ms
  // becomes 86399999 of the previous day.
  if (msOfDay < 0) {
    msOfDay += dayMs;
    --extraDays;
  }
  outDate = CivilFromDays(DaysFromCivil(date.year, date.month, date.day) + extraDays);
  outTime.hour = static_cast<int>(msOfDay / 3600000);
  outTime.minute = static_cast<int>(msOfDay / 60000 % 60);
  outTime.second = static_cast<int>(msOfDay / 1000 % 60);
  outTime.hundredths = static_cast<int>(msOfDay / 10 % 100);
}

}  // namespace paycalc
