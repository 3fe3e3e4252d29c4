/*
 * Turns dates into a count of days from 1970-01-01 and back, so that date arithmetic becomes
 * integer addition. AddMilliseconds carries whole days into that count and splits the remainder
 * into a time of day. ReadCivilMoment uses the same round trip to reject days a month does not
 * have. No state is kept between calls.
 */
#include "common/civil_time.h"

namespace paycalc {

// Howard Hinnant's days-from-civil algorithm (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(int year, int month, int day) {
  // Years are counted from March, so a leap day is the last day of its year: January and February
  // belong to the year before.
  year -= month <= 2;
  // Division truncates towards zero, so negative years are shifted first to round down: year -1
  // gives era -1 and yoe 399, never a negative yoe.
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
  // The last term matters only on the final day of a 400-year era: doe 146096 gives 145999 / 365 =
  // 399, where 146000 would give year 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  CalendarDate date;
  date.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  date.year = static_cast<int>(yoe + era * 400 + (date.month <= 2));
  // 1970-01-01 was a Thursday (4).
  date.weekday = static_cast<int>(((days % 7) + 11) % 7);
  return date;
}

void AddMilliseconds(const CalendarDate& date, const TimeOfDay& time, std::int64_t elapsedMs, CalendarDate& outDate,
                     TimeOfDay& outTime) {
  const std::int64_t startMs = ((time.hour * 60LL + time.minute) * 60 + time.second) * 1000 + time.hundredths * 10;
  const std::int64_t totalMs = startMs + elapsedMs;
  const std::int64_t dayMs = 24LL * 3600 * 1000;
  std::int64_t extraDays = totalMs / dayMs;
  std::int64_t msOfDay = totalMs % dayMs;
  // A negative elapsedMs can leave a negative remainder, so a day is borrowed: midnight less 10 ms
  // becomes 23:59:59.99 of the day before.
  if (msOfDay < 0) {
    msOfDay += dayMs;
    --extraDays;
  }
  outDate = CivilFromDays(DaysFromCivil(date.year, date.month, date.day) + extraDays);
  outTime.hour = static_cast<int>(msOfDay / 3600000);
  outTime.minute = static_cast<int>(msOfDay / 60000 % 60);
  outTime.second = static_cast<int>(msOfDay / 1000 % 60);
  // Milliseconds below a full hundredth are dropped, so repeated steps under 10 ms from the
  // previous result would never advance.
  outTime.hundredths = static_cast<int>(msOfDay / 10 % 100);
}

Result<CivilMoment> ReadCivilMoment(std::string_view text) {
  const auto wrong = [](const char* what) { return Failure{0, what}; };
  constexpr std::string_view Shape = "dddd-dd-dd dd:dd:dd";
  if (text.size() != Shape.size()) return wrong("not of the form YYYY-MM-DD HH:MM:SS");
  for (std::size_t i = 0; i < Shape.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (Shape[i] == 'd' ? !digit : text[i] != Shape[i]) return wrong("not of the form YYYY-MM-DD HH:MM:SS");
  }
  const auto number = [&](std::size_t at, std::size_t digits) {
    int n = 0;
    for (std::size_t i = at; i < at + digits; ++i) n = n * 10 + (text[i] - '0');
    return n;
  };
  const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
  const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
  if (year < 1) return wrong("the year runs from 0001");
  if (month < 1 || month > 12) return wrong("the month runs from 01 to 12");
  // A day beyond the month's end rolls over and comes back different: 2001-02-29 returns as
  // 2001-03-01 and is refused.
  const CalendarDate civil = CivilFromDays(DaysFromCivil(year, month, day));
  if (day < 1 || civil.month != month || civil.day != day) return wrong("the month has no such day");
  if (hour > 23) return wrong("the hour runs from 00 to 23");
  if (minute > 59) return wrong("the minute runs from 00 to 59");
  if (second > 59) return wrong("the second runs from 00 to 59");
  return CivilMoment{civil, TimeOfDay{hour, minute, second, 0}};
}

}  // namespace paycalc
