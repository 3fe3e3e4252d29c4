// The start of the virtual clock as --at gives it: every part in its range, or a
// reason; never a moment the calendar does not have.
#include <gtest/gtest.h>

#include "common/civil_time.h"

namespace paycalc {
namespace {

// Apart from the three good rows, each text breaks a single rule, so the reason that comes back
// shows which check fired. Two of the good rows sit on limits: the leap day of 2000 at 23:59:59,
// and the first day of year 1. Signed parts such as "-1" and "-001" fill their field's width
// exactly, so a check of length alone would let them through.
TEST(CivilMoment, EveryPartInItsRangeOrTheReason) {
  const struct {
    const char* text;
    const char* wrong;  // "" for a moment
  } cases[] = {
      {"2001-11-19 10:00:00", ""},
      {"2000-02-29 23:59:59", ""},
      {"0001-01-01 00:00:00", ""},
      {"2001-11-19 -1:00:00", "not of the form YYYY-MM-DD HH:MM:SS"},
      {"2001-11-19 10:-5:00", "not of the form YYYY-MM-DD HH:MM:SS"},
      {"2001-11-19 10:00:-1", "not of the form YYYY-MM-DD HH:MM:SS"},
      {"-001-11-19 10:00:00", "not of the form YYYY-MM-DD HH:MM:SS"},
      {"2001-11-19 9:00:00", "not of the form YYYY-MM-DD HH:MM:SS"},
      {" 2001-11-19 10:00:00", "not of the form YYYY-MM-DD HH:MM:SS"},
      {"2001-11-19 10:00:00x", "not of the form YYYY-MM-DD HH:MM:SS"},
      {"2001-11-19T10:00:00", "not of the form YYYY-MM-DD HH:MM:SS"},
      {"0000-01-01 10:00:00", "the year runs from 0001"},
      {"2001-00-19 10:00:00", "the month runs from 01 to 12"},
      {"2001-13-19 10:00:00", "the month runs from 01 to 12"},
      {"2001-02-29 10:00:00", "the month has no such day"},
      {"2001-04-31 10:00:00", "the month has no such day"},
      {"2001-11-00 10:00:00", "the month has no such day"},
      {"2001-11-19 24:00:00", "the hour runs from 00 to 23"},
      {"2001-11-19 10:60:00", "the minute runs from 00 to 59"},
      {"2001-11-19 10:00:60", "the second runs from 00 to 59"},
  };
  for (const auto& c : cases) {
    const Result<CivilMoment> moment = ReadCivilMoment(c.text);
    // A text that was read compares as "", so one line serves both kinds of row, and error() is
    // asked only of a failed result.
    EXPECT_EQ(moment ? "" : moment.error().message, c.wrong) << c.text;
  }
  // Hour, minute and second differ here, so parts stored in each other's place would show.
  const Result<CivilMoment> moment = ReadCivilMoment("2001-11-19 10:20:30");
  ASSERT_TRUE(moment) << moment.error().message;
  const CalendarDate& date = moment->date;
  const TimeOfDay& time = moment->time;
  EXPECT_EQ(date.year, 2001);
  EXPECT_EQ(date.month, 11);
  EXPECT_EQ(date.day, 19);
  // The text gives no weekday; it has to be worked out from the date.
  EXPECT_EQ(date.weekday, 1);  // a Monday
  EXPECT_EQ(time.hour, 10);
  EXPECT_EQ(time.minute, 20);
  EXPECT_EQ(time.second, 30);
}

}  // namespace
}  // namespace paycalc
