// The verdict: a schedule judged against a date. On an event day the event is to run; otherwise
// the verdict says why not. Decides only: printing and running belong to the program's dispatch.
#pragma once

#include <optional>

#include "schedule/forms.h"
#include "schedule/weekday.h"
#include "util/date.h"

namespace quelb {

// Everything the verdict reads of a date, and nothing else of it reaches the verdict: a schedule
// judged on two dates with the same facts has the same verdict on both, so that whatever is
// cached of a verdict is cached on these facts.
struct DateFacts {
  WeekdayIndex weekday = 0;     // as the reckoning gives it: 0 Friday to 6 Thursday
  int day = 1;                  // the day of the month
  bool lastDayOfMonth = false;  // the 28th, 29th, 30th or 31st, as the month has it
  bool operator==(const DateFacts&) const = default;
};

// The facts of a date, its weekday by the weekday reckoning. Inline, as a list of dates asks it
// of every date; only the 28th to the 31st can end a month, so that most dates need no month's
// length.
inline DateFacts FactsOf(Date date) {
  return {WeekdayOf(date), date.day,
          date.day >= 28 && date.day == DaysInMonth(date.year, date.month)};
}

enum class VerdictKind {
  kRunEvent,            // today is a weekday the schedule names
  kNotToday,            // a weekday or mask that is not today
  kMonthlyUsage,        // "=" with fewer than three characters after it
  kRunMonthlyEvent,     // today is the requested day of the month
  kNotThisDay,          // another day of the month
  kUnreadableMonthDay,  // a day-of-month field that cannot be read as a number: a type mismatch
};

// What a run of the schedule does on a date with these facts: the one judgement of a schedule,
// which the run, the preview's dates and the quiet run all make.
VerdictKind JudgeSchedule(const Schedule& schedule, DateFacts facts);

// Whether the verdict starts the event command.
bool StartsTheCommand(VerdictKind kind);

// What a run meets on every date alike, instead of a verdict that runs or refuses.
enum class ScheduleFault {
  kShortMask,           // a mask shorter than seven days: an illegal function call
  kMonthlyUsage,        // "=" with fewer than three characters after it: the usage text
  kUnreadableMonthDay,  // a day-of-month field that is no number: a type mismatch
};

// The fault of a schedule as ReadSchedule gives it; none for a schedule whose verdict runs or
// refuses.
std::optional<ScheduleFault> FaultOf(const std::optional<Schedule>& schedule);

// Whether a run of the schedule starts its command on some date of the calendar, as the
// schedule's fields tell it, without judging a date.
bool RunsOnSomeDay(const Schedule& schedule);

}  // namespace quelb
