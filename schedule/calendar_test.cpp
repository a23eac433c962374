// The calendar's days, stepped and written, against the weekday reckoning.
#include "schedule/calendar.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "schedule/weekday.h"

namespace quelb {
namespace {

// Checks the calendar first on chosen month and year ends, then on both written forms, and last by
// walking every date from year 1 to 9999. The walk feeds each stepped date, written as system date
// text, to the weekday reckoning, so stepping, writing and reckoning have to agree.
TEST(NextDay, MonthAndYearEndsAndTheLeapDays) {
  struct Case {
    CalendarDate date;
    CalendarDate next;
  };
  // 2100 and 1900 are divisible by 100 but not by 400, so February ends on the 28th; 2000 is
  // divisible by 400 and keeps its 29th.
  const Case cases[] = {
      {{2027, 2, 15}, {2027, 2, 16}}, {{2027, 1, 31}, {2027, 2, 1}}, {{2027, 2, 28}, {2027, 3, 1}},
      {{2024, 2, 28}, {2024, 2, 29}}, {{2024, 2, 29}, {2024, 3, 1}}, {{2100, 2, 28}, {2100, 3, 1}},
      {{2000, 2, 28}, {2000, 2, 29}}, {{1900, 2, 28}, {1900, 3, 1}}, {{2027, 4, 30}, {2027, 5, 1}},
      {{2026, 12, 31}, {2027, 1, 1}}, {{1, 1, 1}, {1, 1, 2}},        {{9998, 12, 31}, {9999, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case: " + IsoDate(c.date));
    EXPECT_EQ(NextDay(c.date), c.next);
  }
  EXPECT_EQ(NextDay({9999, 12, 31}), std::nullopt);
}

TEST(CalendarDate, WrittenAsTheClockAndAsIso) {
  struct Case {
    CalendarDate date;
    std::string systemDate;
    std::string iso;
  };
  const Case cases[] = {
      {{1996, 3, 5}, "03-05-1996", "1996-03-05"},
      {{1, 1, 1}, "01-01-0001", "0001-01-01"},
      {{9999, 12, 31}, "12-31-9999", "9999-12-31"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SystemDateOf(c.date), c.systemDate);
    EXPECT_EQ(IsoDate(c.date), c.iso);
    EXPECT_EQ(DateOfSystemDate(c.systemDate), c.date);
  }
}

TEST(NextDay, EveryDayOfTheCalendarIsTheWeekdayAfterTheDayBefore) {
  // Stepping and the weekday reckoning agree on every date from year 1 to 9999: a wrong leap
  // year in either shows as a weekday skipped or repeated.
  CalendarDate date{1, 1, 1};
  WeekdayIndex weekday = ReckonWeekday(SystemDateOf(date)).weekdayIndex;
  EXPECT_EQ(ReckonWeekday(SystemDateOf(date)).todayName, "Monday");
  int days = 1;
  for (std::optional<CalendarDate> next = NextDay(date); next; next = NextDay(*next), ++days) {
    const WeekdayIndex nextWeekday = ReckonWeekday(SystemDateOf(*next)).weekdayIndex;
    // An assertion, so that the walk stops at the first wrong date instead of reporting a failure
    // for many later ones.
    ASSERT_EQ(nextWeekday, (weekday + 1) % 7) << IsoDate(*next);
    weekday = nextWeekday;
  }
  // 9999 years of 365 days are 3649635, and 2499 - 99 + 24 = 2424 leap days make 3652059.
  EXPECT_EQ(days, 3652059);
}

}  // namespace
}  // namespace quelb
