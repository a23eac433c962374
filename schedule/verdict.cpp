// The verdict: the weekday match and the monthly form.
#include "schedule/verdict.h"

#include <algorithm>

namespace quelb {

// Turns a schedule and the facts of one date into a verdict by switching on the form and, for a
// monthly schedule, on how its day field was read. Nothing is kept between calls. FaultOf and
// RunsOnSomeDay answer from the schedule alone and must stay in step with JudgeSchedule when a
// form or reading is added.
VerdictKind JudgeSchedule(const Schedule& schedule, DateFacts facts) {
  switch (schedule.form) {
    case ScheduleForm::kDayWord:
    case ScheduleForm::kDayCode:
    case ScheduleForm::kMask:
      // The facts count weekdays from Friday, the schedule from Sunday: Monday's 3 becomes (3 + 5)
      // % 7 = 1, the second place.
      return schedule.weekdays[DayFromSunday(facts.weekday)] ? VerdictKind::kRunEvent
                                                             : VerdictKind::kNotToday;
    case ScheduleForm::kMonthlyUsage:
      return VerdictKind::kMonthlyUsage;
    case ScheduleForm::kMonthly:
      break;
  }
  const MonthDay& field = schedule.monthDay;
  bool today = false;
  switch (field.reading) {
    case MonthDayReading::kNumber:
      today = field.number == facts.day;
      break;
    case MonthDayReading::kLastDay:
      today = facts.lastDayOfMonth;
      break;
    case MonthDayReading::kUnreadable:
      return VerdictKind::kUnreadableMonthDay;
  }
  return today ? VerdictKind::kRunMonthlyEvent : VerdictKind::kNotThisDay;
}

bool StartsTheCommand(VerdictKind kind) {
  return kind == VerdictKind::kRunEvent || kind == VerdictKind::kRunMonthlyEvent;
}

std::optional<ScheduleFault> FaultOf(const std::optional<Schedule>& schedule) {
  // An empty optional stands for a short mask; this test comes first because the lines below
  // dereference it.
  if (!schedule) return ScheduleFault::kShortMask;
  if (schedule->form == ScheduleForm::kMonthlyUsage) return ScheduleFault::kMonthlyUsage;
  if (schedule->form == ScheduleForm::kMonthly &&
      schedule->monthDay.reading == MonthDayReading::kUnreadable) {
    return ScheduleFault::kUnreadableMonthDay;
  }
  return std::nullopt;
}

bool RunsOnSomeDay(const Schedule& schedule) {
  switch (schedule.form) {
    case ScheduleForm::kDayWord:
    case ScheduleForm::kDayCode:
    case ScheduleForm::kMask:
      return std::find(schedule.weekdays.begin(), schedule.weekdays.end(), true) !=
             schedule.weekdays.end();
    case ScheduleForm::kMonthly:
      // Every month has a last day, so that reading needs no number.
      return schedule.monthDay.reading == MonthDayReading::kLastDay ||
             DayOfMonthNamed(schedule.monthDay).has_value();
    case ScheduleForm::kMonthlyUsage:
      break;
  }
  return false;
}

}  // namespace quelb
