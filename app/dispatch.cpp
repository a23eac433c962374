// The texts of every verdict, and the launch of the event.
#include "app/dispatch.h"

#include "app/texts.h"
#include "host/process/launch.h"
#include "host/process/process.h"
#include "host/system/error_report.h"

namespace quelb {

// Maps a verdict reached earlier to its words and an exit status, without judging the schedule
// again. Refusals and the monthly usage print their texts and give 0, while the two event verdicts
// announce the command, launch it and give back the interpreter's status. An unreadable day of the
// month prints nothing here and goes to RunTimeError.
int DispatchVerdict(Console& console, const Schedule& schedule, VerdictKind verdict) {
  switch (verdict) {
    case VerdictKind::kRunEvent:
      console.PrintText(texts::kExecutingEvent);
      console.PrintLine(schedule.command);
      // The announcement is printed before the launch, so an input/output error on the console
      // ends the run with nothing started.
      return RunThroughInterpreter(console, schedule.command);
    case VerdictKind::kNotToday:
      console.PrintText(texts::kTodayIsNot);
      console.PrintText(texts::RefusedDay(schedule));
      console.PrintText(texts::kEvent);
      console.PrintText(schedule.command);
      console.PrintLine(texts::kWillNotBeRan);
      return 0;
    case VerdictKind::kMonthlyUsage:
      console.PrintText(schedule.text);
      console.PrintLine(texts::kIsInvalid);
      console.PrintLine(texts::kMonthlyUsage);
      return 0;
    case VerdictKind::kRunMonthlyEvent:
      console.PrintText(texts::kExecutingMonthlyEvent);
      console.PrintLine(schedule.command);
      return RunThroughInterpreter(console, schedule.command);
    case VerdictKind::kNotThisDay:
      console.PrintText(texts::kThisIsNotDay);
      console.PrintText(MonthDayField(schedule));
      console.PrintLine(texts::kOfTheMonth);
      return 0;
    case VerdictKind::kUnreadableMonthDay:
      RunTimeError(console, kTypeMismatch, ErrorSite::kMonthDayUnreadable);
  }
  return 0;
}

}  // namespace quelb
