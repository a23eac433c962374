// The dates a schedule runs on, listed from a start date, held to the verdict of a run on each
// date and to the calendar of the standard library.
#include "schedule/run_dates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "schedule/tail.h"
#include "schedule/verdict.h"

namespace quelb {
namespace {

namespace chr = std::chrono;

std::vector<std::string> IsoDates(const std::vector<Date>& dates) {
  std::vector<std::string> iso;
  iso.reserve(dates.size());
  for (const Date date : dates) iso.push_back(IsoDateText(date));
  return iso;
}

std::vector<std::string> NextOf(std::string_view typed, Date start, int count) {
  const std::optional<Schedule> schedule = ReadSchedule(NormaliseTail(typed));
  if (!schedule) return {"no schedule"};
  return IsoDates(NextRunDates(*schedule, start, count));
}

TEST(NextRunDates, FromTheStartDateOnUntilTheCountOrTheCalendarsEnd) {
  struct Case {
    std::string typed;
    Date start;
    int count;
    std::vector<std::string> dates;
  };
  const Case cases[] = {
      {"MON x", {2027, 2, 15}, 3, {"2027-02-15", "2027-02-22", "2027-03-01"}},
      {"TUE x", {2027, 2, 15}, 1, {"2027-02-16"}},
      {"NYNYNYN x", {2027, 2, 19}, 2, {"2027-02-19", "2027-02-22"}},
      {"=31 x", {2027, 2, 15}, 3, {"2027-03-31", "2027-05-31", "2027-07-31"}},
      {"=29 x", {2100, 1, 30}, 1, {"2100-03-29"}},
      {"=29 x", {2024, 2, 1}, 1, {"2024-02-29"}},
      {"=01 x", {1, 1, 1}, 2, {"0001-01-01", "0001-02-01"}},
      {"MON x", {9999, 12, 25}, 7, {"9999-12-27"}},
      {"=15 x", {9999, 12, 25}, 7, {}},
      {"FIR x", {2027, 2, 15}, 7, {}},
      {"=32 x", {2027, 2, 15}, 7, {}},
      {"=L x", {2100, 2, 1}, 3, {"2100-02-28", "2100-03-31", "2100-04-30"}},
      {"=L x", {2096, 2, 1}, 1, {"2096-02-29"}},
      {"=L x", {2000, 2, 29}, 1, {"2000-02-29"}},
      {"=L x", {9999, 12, 31}, 2, {"9999-12-31"}},
      {"=LAST x", {2027, 2, 15}, 7, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case: " + c.typed + " from " + IsoDateText(c.start));
    EXPECT_EQ(NextOf(c.typed, c.start, c.count), c.dates);
  }
}

TEST(NextRunDates, AThousandDates) {
  const std::vector<std::string> dates = NextOf("YYYYYYY", {2027, 1, 1}, 1000);
  ASSERT_EQ(dates.size(), 1000U);
  EXPECT_EQ(dates.back(), "2029-09-26");
}

// What a date is by the standard library's proleptic Gregorian calendar.
struct CalendarDay {
  unsigned weekday;  // 0 Sunday
  unsigned day;
  bool lastOfMonth;
};

CalendarDay CalendarDayOf(Date date) {
  const chr::year_month_day ymd{chr::year(date.year), chr::month(date.month), chr::day(date.day)};
  const chr::year_month_day_last last{ymd.year(), chr::month_day_last(ymd.month())};
  return {chr::weekday(chr::sys_days(ymd)).c_encoding(), static_cast<unsigned>(ymd.day()),
          ymd.day() == last.day()};
}

// Every date of 1999 to 2001 and of 2096 to 2104, across the leap days of 2000, 2096 and 2104
// and the one 2100 does not have: a run's verdict on each date is what the calendar says of
// it, and the list from the first date holds exactly the dates a run starts the command on.
TEST(NextRunDates, EveryDateListedIsADateARunStartsTheCommandOn) {
  struct Case {
    std::string typed;
    std::function<bool(CalendarDay)> runs;
  };
  const Case cases[] = {
      {"MON x", [](CalendarDay d) { return d.weekday == 1; }},
      {"thursday x", [](CalendarDay d) { return d.weekday == 4; }},
      {"4 x", [](CalendarDay d) { return d.weekday == 3; }},
      {"NYNNNYY x", [](CalendarDay d) { return d.weekday == 1 || d.weekday >= 5; }},
      {"YES BACKUP", [](CalendarDay d) { return d.weekday == 0; }},
      {"=15 x", [](CalendarDay d) { return d.day == 15; }},
      {"=5 x", [](CalendarDay d) { return d.day == 5; }},
      {"=29 x", [](CalendarDay d) { return d.day == 29; }},
      {"=31 x", [](CalendarDay d) { return d.day == 31; }},
      {"=&7 x", [](CalendarDay d) { return d.day == 7; }},
      {"=L x", [](CalendarDay d) { return d.lastOfMonth; }},
      {"FIR x", [](CalendarDay) { return false; }},
      {"=32 x", [](CalendarDay) { return false; }},
      {"=LX x", [](CalendarDay) { return false; }},
      {"=15", [](CalendarDay) { return false; }},
      {"=%5 x", [](CalendarDay) { return false; }},
  };
  const Date spans[][2] = {{{1999, 1, 1}, {2001, 12, 31}}, {{2096, 1, 1}, {2104, 12, 31}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("case: " + c.typed);
    const std::optional<Schedule> schedule = ReadSchedule(NormaliseTail(c.typed));
    ASSERT_TRUE(schedule.has_value());
    for (const auto& [first, last] : spans) {
      std::vector<Date> runs;
      for (std::optional<Date> date = first; date && IsoDateText(*date) <= IsoDateText(last);
           date = NextDay(*date)) {
        const bool started = StartsTheCommand(JudgeSchedule(*schedule, FactsOf(*date)));
        ASSERT_EQ(started, c.runs(CalendarDayOf(*date))) << IsoDateText(*date);
        if (started) runs.push_back(*date);
      }
      // One date more than the span holds, so that the list must stop at the span's end.
      std::vector<Date> listed = NextRunDates(*schedule, first, static_cast<int>(runs.size()) + 1);
      if (!listed.empty() && IsoDateText(listed.back()) > IsoDateText(last)) listed.pop_back();
      EXPECT_EQ(IsoDates(listed), IsoDates(runs)) << "from " << IsoDateText(first);
    }
  }
}

// The last day of every month of the calendar, from January of year 1 to December 9999: the 28th,
// 29th, 30th or 31st as the proleptic Gregorian calendar has it, and the list ends with the
// calendar.
TEST(NextRunDates, TheLastDayOfEveryMonthOfTheCalendar) {
  const std::optional<Schedule> schedule = ReadSchedule(NormaliseTail("=L x"));
  ASSERT_TRUE(schedule.has_value());
  constexpr int kMonths = 9999 * 12;
  const std::vector<Date> listed = NextRunDates(*schedule, {1, 1, 1}, kMonths + 1);
  ASSERT_EQ(listed.size(), static_cast<size_t>(kMonths));
  for (int i = 0; i < kMonths; ++i) {
    const chr::year_month_day_last last{chr::year(1 + i / 12),
                                        chr::month_day_last(chr::month(1 + i % 12))};
    const Date want = {static_cast<int>(last.year()), 1 + i % 12,
                       static_cast<int>(static_cast<unsigned>(last.day()))};
    ASSERT_EQ(listed[static_cast<size_t>(i)], want) << IsoDateText(want);
  }
}

}  // namespace
}  // namespace quelb
