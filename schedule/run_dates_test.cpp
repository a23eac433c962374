// The preview's reading of tails and its lists of dates, judged as runs judge them.
#include "schedule/run_dates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schedule/tail.h"

namespace quelb {
namespace {

// The days a reading names, written as a mask (Sunday first) or as "day N".
std::string DaysOf(const ScheduleReading& reading) {
  if (reading.form == PreviewForm::kMonthly) {
    for (size_t i = 0; i < reading.monthDays.size(); ++i) {
      if (reading.monthDays[i]) return "day " + std::to_string(i + 1);
    }
    return "none";
  }
  std::string mask;
  for (const bool day : reading.weekdays) mask += day ? 'Y' : 'N';
  return mask;
}

TEST(ReadSchedule, FormScheduleCommandAndDays) {
  struct Case {
    std::string typed;
    PreviewForm form;
    std::string schedule;
    std::string command;
    std::string days;
  };
  const Case cases[] = {
      {"MON backup.sh", PreviewForm::kDayWord, "MON", "backup.sh", "NYNNNNN"},
      {"monday Backup", PreviewForm::kDayWord, "MONDAY", "Backup", "NYNNNNN"},
      {"MON", PreviewForm::kDayWord, "MON", "", "NYNNNNN"},
      {"MON\tX y", PreviewForm::kDayWord, "MON\tX", "y", "NYNNNNN"},
      {"6 x", PreviewForm::kDayCode, "6", "x", "NNNNNYN"},
      {"1 x", PreviewForm::kDayCode, "1", "x", "YNNNNNN"},
      {"12 x", PreviewForm::kDayWord, "12", "x", "NNNNNNN"},
      {"8 x", PreviewForm::kDayWord, "8", "x", "NNNNNNN"},
      {"FIR x", PreviewForm::kDayWord, "FIR", "x", "NNNNNNN"},
      {"NYNYNYN  x", PreviewForm::kMask, "NYNYNYN", "  x", "NYNYNYN"},
      {"yes backup", PreviewForm::kMask, "YES BAC", "kup", "YNNNNNN"},
      {"NNNNNNN", PreviewForm::kMask, "NNNNNNN", "", "NNNNNNN"},
      {"YYYYYYY", PreviewForm::kMask, "YYYYYYY", "", "YYYYYYY"},
      {"=15 x", PreviewForm::kMonthly, "=15", " x", "day 15"},
      {"=5 x", PreviewForm::kMonthly, "=5 ", "x", "day 5"},
      {"=15x", PreviewForm::kMonthly, "=15", "x", "day 15"},
      {"=&7 x", PreviewForm::kMonthly, "=&7", " x", "day 7"},
      {"=31 x", PreviewForm::kMonthly, "=31", " x", "day 31"},
      {"==15 x", PreviewForm::kMonthly, "==1", "5 x", "none"},
      {"=32 x", PreviewForm::kMonthly, "=32", " x", "none"},
      {"=.5 x", PreviewForm::kMonthly, "=.5", " x", "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case: " + c.typed);
    const ScheduleReading reading = ReadSchedule(NormaliseTail(c.typed));
    EXPECT_FALSE(reading.fault.has_value());
    EXPECT_EQ(reading.form, c.form);
    EXPECT_EQ(reading.schedule, c.schedule);
    EXPECT_EQ(reading.command, c.command);
    EXPECT_EQ(DaysOf(reading), c.days);
    EXPECT_EQ(RunsOnSomeDay(reading), c.days != "NNNNNNN" && c.days != "none");
  }
}

TEST(ReadSchedule, TailsARunCannotRead) {
  struct Case {
    std::string typed;
    DayOutcome fault;
    std::string schedule;
  };
  const Case cases[] = {
      {"YNN", DayOutcome::kShortMask, "YNN"},
      {"y echo", DayOutcome::kShortMask, "Y ECHO"},
      {"=1", DayOutcome::kMonthlyUsage, "=1"},
      {"=15", DayOutcome::kMonthlyUsage, "=15"},
      {"=", DayOutcome::kMonthlyUsage, "="},
      {"=%5 x", DayOutcome::kUnreadableMonthDay, "=%5"},
      {"= % x", DayOutcome::kUnreadableMonthDay, "= %"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case: " + c.typed);
    const ScheduleReading reading = ReadSchedule(NormaliseTail(c.typed));
    EXPECT_EQ(reading.fault, c.fault);
    EXPECT_EQ(reading.schedule, c.schedule);
    EXPECT_FALSE(RunsOnSomeDay(reading));
  }
}

std::vector<std::string> IsoDates(const std::vector<Date>& dates) {
  std::vector<std::string> iso;
  iso.reserve(dates.size());
  for (const Date date : dates) iso.push_back(IsoDateText(date));
  return iso;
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
      {"YNN", {2027, 2, 15}, 7, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case: " + c.typed + " from " + IsoDateText(c.start));
    EXPECT_EQ(IsoDates(NextRunDates(NormaliseTail(c.typed), c.start, c.count)), c.dates);
  }
}

TEST(NextRunDates, AThousandDates) {
  const std::vector<Date> dates = NextRunDates(NormaliseTail("YYYYYYY"), {2027, 1, 1}, 1000);
  ASSERT_EQ(dates.size(), 1000U);
  EXPECT_EQ(IsoDateText(dates.back()), "2029-09-26");
}

TEST(NextRunDates, EveryDateListedThatARunOnItWouldRun) {
  // The list judges each weekday and day of the month once; a date by date judgement of the
  // same span, across the leap days of 2096 and 2104 and the one 2100 does not have, must agree.
  for (const char* typed : {"MON x", "4 x", "NYNNNYY x", "=29 x", "=31 x", "=&7 x"}) {
    SCOPED_TRACE(typed);
    const CommandTail tail = NormaliseTail(typed);
    std::vector<Date> want;
    for (std::optional<Date> date = Date{2095, 12, 30}; date && date->year < 2105;
         date = NextDay(*date)) {
      if (JudgeOnDate(tail, *date) == DayOutcome::kRuns) want.push_back(*date);
    }
    const std::vector<Date> listed =
        NextRunDates(tail, {2095, 12, 30}, static_cast<int>(want.size()));
    EXPECT_EQ(IsoDates(listed), IsoDates(want));
  }
}

TEST(JudgeOnDate, TheOutcomeOfARunOnThatDate) {
  const CommandTail monday = NormaliseTail("=15 x");
  EXPECT_EQ(JudgeOnDate(monday, {2027, 2, 15}), DayOutcome::kRuns);
  EXPECT_EQ(JudgeOnDate(monday, {2027, 2, 16}), DayOutcome::kRefuses);
  EXPECT_EQ(JudgeOnDate(NormaliseTail("YNN"), {2027, 2, 16}), DayOutcome::kShortMask);
  EXPECT_EQ(JudgeOnDate(NormaliseTail("=1"), {2027, 2, 1}), DayOutcome::kMonthlyUsage);
  EXPECT_EQ(JudgeOnDate(NormaliseTail("=%1 x"), {2027, 2, 1}), DayOutcome::kUnreadableMonthDay);
}

}  // namespace
}  // namespace quelb
