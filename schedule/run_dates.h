// The schedule seen ahead of time: on which dates a tail's run would start its command, and
// how the tail is read. Every date is judged by the very stages a run goes through on that
// date (the weekday reckoning, the schedule forms and the verdict), so that a preview cannot
// disagree with a run.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "schedule/tail.h"
#include "schedule/verdict.h"
#include "util/date.h"

namespace quelb {

// What a run on one date does with the tail.
enum class DayOutcome {
  kRuns,                // starts the event command
  kRefuses,             // says why not, and runs nothing
  kShortMask,           // a mask shorter than seven days: illegal function call
  kMonthlyUsage,        // "=" with fewer than three characters after it: the usage text
  kUnreadableMonthDay,  // a day-of-month field that is no number: type mismatch
};

// The outcome of a run of `tail` started on `date`.
DayOutcome JudgeOnDate(const CommandTail& tail, Date date);

// The verdict a run of `tail` reaches on `date`, by the run's own stages; none for a mask
// shorter than seven days.
std::optional<Verdict> VerdictOnDate(const CommandTail& tail, Date date);

enum class PreviewForm { kDayWord, kDayCode, kMask, kMonthly };

// How a tail is read, found by judging it on every date of a month that holds each weekday and
// each day of the month: the form, the schedule as read, the command and the days it names.
struct ScheduleReading {
  // When the tail cannot be read, what a run does with it on every date: kShortMask,
  // kMonthlyUsage or kUnreadableMonthDay.
  std::optional<DayOutcome> fault;
  PreviewForm form = PreviewForm::kDayWord;
  // The day word, the mask's seven days, or "=" and the day field; the whole tail for a mask
  // too short or a monthly form without its field.
  std::string schedule;
  std::string command;               // the event command, as the interpreter would be handed it
  std::array<bool, 7> weekdays{};    // the days a weekday form runs on, Sunday first
  std::array<bool, 31> monthDays{};  // the days of the month a monthly form runs on
};

ScheduleReading ReadSchedule(const CommandTail& tail);

// Whether the reading runs on any date at all.
bool RunsOnSomeDay(const ScheduleReading& reading);

// The first `count` dates from `start` on, `start` included, on which a run starts the command;
// fewer when the calendar ends first.
std::vector<Date> NextRunDates(const CommandTail& tail, Date start, int count);

}  // namespace quelb
