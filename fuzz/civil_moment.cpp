// Arbitrary --at texts: a text taken is a moment the calendar has, with every part
// in range and the weekday of its date; a text refused says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/civil_time.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const paycalc::Result<paycalc::CivilMoment> moment = paycalc::ReadCivilMoment(text);
  if (!moment) return 0;
  const paycalc::CalendarDate& date = moment->date;
  const paycalc::TimeOfDay& time = moment->time;
  if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) std::abort();
  if (time.hour < 0 || time.hour > 23 || time.minute < 0 || time.minute > 59 || time.second < 0 || time.second > 59)
    std::abort();
  const paycalc::CalendarDate again = paycalc::CivilFromDays(paycalc::DaysFromCivil(date.year, date.month, date.day));
  if (again.day != date.day || again.month != date.month || again.weekday != date.weekday) std::abort();
  return 0;
}
