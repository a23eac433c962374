// The weekday reckoning, checked against worked values and against the calendar of the
// standard library.
#include "schedule/weekday.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>

namespace quelb {
namespace {

namespace chr = std::chrono;

// The program's date for a date of the standard library's calendar.
Date DateOf(const chr::year_month_day& date) {
  return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day()))};
}

// The index and name the reckoning must give for the weekday of a date, worked out by the
// standard library's proleptic Gregorian calendar.
struct CalendarWeekday {
  WeekdayIndex index;
  std::string_view name;
};

CalendarWeekday WeekdayOf(const chr::year_month_day& date) {
  constexpr std::array<std::string_view, 7> kNamesFromSunday = {
      "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  const unsigned fromSunday = chr::weekday(chr::sys_days(date)).c_encoding();
  // The reckoning counts from Friday: Sunday is 2, Friday 0, Saturday 1.
  return {static_cast<WeekdayIndex>((fromSunday + 2) % 7), kNamesFromSunday[fromSunday]};
}

// Checks one date against the calendar; false on a mismatch, so that a sweep can stop early.
bool MatchesCalendar(const chr::year_month_day& date) {
  const std::string text = IsoDateText(DateOf(date));
  const Today today = ReckonWeekday(DateOf(date));
  const CalendarWeekday want = WeekdayOf(date);
  if (today.weekdayIndex == want.index && today.todayName == want.name) return true;
  ADD_FAILURE() << "date " << text << ": got index " << today.weekdayIndex << " ("
                << today.todayName << "), want " << want.index << " (" << want.name << ")";
  return false;
}

TEST(ReckonWeekday, WorkedValues) {
  struct Case {
    Date date;
    WeekdayIndex index;
    const char* name;
  };
  const Case cases[] = {
      {{1995, 1, 1}, 2, "Sunday"},     {{1996, 1, 1}, 3, "Monday"},
      {{1996, 2, 29}, 6, "Thursday"},  {{1996, 12, 31}, 4, "Tuesday"},
      {{1997, 1, 1}, 5, "Wednesday"},  {{1999, 12, 31}, 0, "Friday"},
      {{2000, 1, 1}, 1, "Saturday"},   {{2000, 2, 29}, 4, "Tuesday"},
      {{2099, 12, 31}, 6, "Thursday"},
  };
  for (const Case& c : cases) {
    const Today today = ReckonWeekday(c.date);
    EXPECT_EQ(today.weekdayIndex, c.index) << "case: " << IsoDateText(c.date);
    EXPECT_EQ(today.todayName, c.name) << "case: " << IsoDateText(c.date);
  }
}

TEST(ReckonWeekday, EveryDayFrom1901To2099IsTheCalendarWeekday) {
  constexpr int kMaxFailures = 10;
  int failures = 0;
  const chr::sys_days last{chr::year(2099) / chr::December / 31};
  for (chr::sys_days day{chr::year(1901) / chr::January / 1}; day <= last; day += chr::days(1)) {
    if (!MatchesCalendar(chr::year_month_day(day)) && ++failures == kMaxFailures) break;
  }
}

TEST(ReckonWeekday, DatesOutside1901To2099AreTheCalendarWeekday) {
  // Around the century years the 365.25-day count alone goes wrong.
  const chr::year_month_day dates[] = {
      chr::year(2100) / 2 / 28,  chr::year(2100) / 3 / 1,   chr::year(2100) / 12 / 31,
      chr::year(2101) / 1 / 1,   chr::year(2200) / 3 / 1,   chr::year(2400) / 2 / 29,
      chr::year(2400) / 3 / 1,   chr::year(1900) / 2 / 28,  chr::year(1900) / 3 / 1,
      chr::year(1900) / 12 / 31, chr::year(1800) / 3 / 1,   chr::year(1700) / 2 / 28,
      chr::year(1600) / 2 / 29,  chr::year(1600) / 3 / 1,   chr::year(1970) / 1 / 1,
      chr::year(1) / 1 / 1,      chr::year(4) / 2 / 29,     chr::year(100) / 3 / 1,
      chr::year(999) / 12 / 31,  chr::year(9999) / 12 / 31,
  };
  for (const chr::year_month_day& date : dates) {
    ASSERT_TRUE(date.ok()) << "case: " << IsoDateText(DateOf(date));
    MatchesCalendar(date);
  }
}

TEST(ReckonWeekday, FirstAndLastDayOfEveryMonthInYears1To9999) {
  constexpr int kMaxFailures = 10;
  int failures = 0;
  for (int year = 1; year <= 9999 && failures < kMaxFailures; ++year) {
    for (unsigned month = 1; month <= 12; ++month) {
      const chr::year_month ym = chr::year(year) / chr::month(month);
      const chr::year_month_day first = ym / 1;
      const chr::year_month_day last{ym / chr::last};
      if (!MatchesCalendar(first)) ++failures;
      if (!MatchesCalendar(last)) ++failures;
    }
  }
}

TEST(ReckonWeekday, EveryDayOfTheCalendarIsTheWeekdayAfterTheDayBefore) {
  // Stepping and the weekday reckoning agree on every date from year 1 to 9999: a wrong leap
  // year in either shows as a weekday skipped or repeated.
  WeekdayIndex weekday = ReckonWeekday({1, 1, 1}).weekdayIndex;
  EXPECT_EQ(ReckonWeekday({1, 1, 1}).todayName, "Monday");
  int days = 1;
  for (std::optional<Date> next = NextDay({1, 1, 1}); next; next = NextDay(*next), ++days) {
    const WeekdayIndex nextWeekday = ReckonWeekday(*next).weekdayIndex;
    ASSERT_EQ(nextWeekday, (weekday + 1) % 7) << IsoDateText(*next);
    weekday = nextWeekday;
  }
  EXPECT_EQ(days, 3652059);
}

}  // namespace
}  // namespace quelb
