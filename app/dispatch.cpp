// The texts of every verdict, and the launch of the event.
#include "app/dispatch.h"

#include "app/texts.h"
#include "host/process/launch.h"
#include "host/process/process.h"
#include "host/system/error_report.h"

namespace quelb {

int DispatchVerdict(Console& console, const Verdict& verdict) {
  switch (verdict.kind) {
    case VerdictKind::kRunEvent:
      console.PrintText(texts::kExecutingEvent);
      console.PrintLine(verdict.eventCommand);
      return RunThroughInterpreter(console, verdict.eventCommand);
    case VerdictKind::kNotToday:
      console.PrintText(texts::kTodayIsNot);
      console.PrintText(verdict.outOfRange ? texts::kInSpecifiedRange : verdict.requestedDay);
      console.PrintText(texts::kEvent);
      console.PrintText(verdict.eventCommand);
      console.PrintLine(texts::kWillNotBeRan);
      return 0;
    case VerdictKind::kMonthlyUsage:
      console.PrintText(verdict.tail);
      console.PrintLine(texts::kIsInvalid);
      console.PrintLine(texts::kMonthlyUsage);
      return 0;
    case VerdictKind::kRunMonthlyEvent:
      console.PrintText(texts::kExecutingMonthlyEvent);
      console.PrintLine(verdict.eventCommand);
      return RunThroughInterpreter(console, verdict.eventCommand);
    case VerdictKind::kNotThisDay:
      console.PrintText(texts::kThisIsNotDay);
      console.PrintText(verdict.monthDayField);
      console.PrintLine(texts::kOfTheMonth);
      return 0;
    case VerdictKind::kUnreadableMonthDay:
      RunTimeError(console, kTypeMismatch, ErrorSite::kMonthDayUnreadable);
  }
  return 0;
}

}  // namespace quelb
