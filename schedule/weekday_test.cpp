// The weekday reckoning, checked against worked values and against the calendar of the
// standard library.
#include "schedule/weekday.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>

namespace quelb {
namespace {

namespace chr = std::chrono;

// The month-day-year text the host hands over for a calendar date.
std::string DateText(const chr::year_month_day& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u-%02u-%04d", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(date.year()));
  return text;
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
  const std::string text = DateText(date);
  const Today today = ReckonWeekday(text);
  const CalendarWeekday want = WeekdayOf(date);
  if (today.weekdayIndex == want.index && today.todayName == want.name) return true;
  ADD_FAILURE() << "date " << text << ": got index " << today.weekdayIndex << " ("
                << today.todayName << "), want " << want.index << " (" << want.name << ")";
  return false;
}

TEST(ReckonWeekday, WorkedValues) {
  struct Case {
    const char* date;
    WeekdayIndex index;
    const char* name;
  };
  const Case cases[] = {
      {"01-01-1995", 2, "Sunday"},   {"01-01-1996", 3, "Monday"},    {"02-29-1996", 6, "Thursday"},
      {"12-31-1996", 4, "Tuesday"},  {"01-01-1997", 5, "Wednesday"}, {"12-31-1999", 0, "Friday"},
      {"01-01-2000", 1, "Saturday"}, {"02-29-2000", 4, "Tuesday"},   {"12-31-2099", 6, "Thursday"},
  };
  for (const Case& c : cases) {
    const Today today = ReckonWeekday(c.date);
    EXPECT_EQ(today.weekdayIndex, c.index) << "case: " << c.date;
    EXPECT_EQ(today.todayName, c.name) << "case: " << c.date;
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
    ASSERT_TRUE(date.ok()) << "case: " << DateText(date);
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

TEST(ReckonWeekday, GivesTheDayTextOfTheDate) {
  struct Case {
    const char* date;
    const char* dayText;
  };
  const Case cases[] = {
      {"03-05-1996", "05"}, {"12-31-2099", "31"}, {"02-29-2000", "29"}, {"01-10-0001", "10"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ReckonWeekday(c.date).dayText, c.dayText) << "case: " << c.date;
  }
}

}  // namespace
}  // namespace quelb
