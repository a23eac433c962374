// The texts of every verdict, and the launch of the event.
#include "app/dispatch.h"

#include "app/texts.h"
#include "host/error_report.h"
#include "host/launch.h"
#include "host/process.h"

namespace quelb {

void DispatchVerdict(Console& console, const Verdict& verdict) {
  switch (verdict.kind) {
    case VerdictKind::kRunEvent:
      console.PrintText(texts::kExecutingEvent);
      console.PrintLine(verdict.eventCommand);
      RunThroughInterpreter(console, verdict.eventCommand);
      return;
    case VerdictKind::kNotToday:
      console.PrintText(texts::kTodayIsNot);
      console.PrintText(verdict.outOfRange ? texts::kInSpecifiedRange : verdict.requestedDay);
      console.PrintText(texts::kEvent);
      console.PrintText(verdict.eventCommand);
      console.PrintLine(texts::kWillNotBeRan);
      return;
    case VerdictKind::kMonthlyUsage:
      console.PrintText(verdict.tail);
      console.PrintLine(texts::kIsInvalid);
      console.PrintLine(texts::kMonthlyUsage);
      return;
    case VerdictKind::kRunMonthlyEvent:
      console.PrintText(texts::kExecutingMonthlyEvent);
      console.PrintLine(verdict.eventCommand);
      RunThroughInterpreter(console, verdict.eventCommand);
      return;
    case VerdictKind::kNotThisDay:
      console.PrintText(texts::kThisIsNotDay);
      console.PrintText(verdict.monthDayField);
      console.PrintLine(texts::kOfTheMonth);
      return;
    case VerdictKind::kUnreadableMonthDay:
      RunTimeError(console, kTypeMismatch);
  }
}

}  // namespace quelb
