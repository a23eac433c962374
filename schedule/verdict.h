// The verdict: the request judged against today, and acted on. On an event day the event
// line is printed and the command run through the command interpreter; otherwise one line
// (two for a malformed monthly form) says why not.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/environment.h"
#include "schedule/forms.h"
#include "schedule/weekday.h"

namespace quelb {

enum class VerdictKind {
  kRunEvent,            // today is the requested weekday
  kNotToday,            // a weekday or mask that is not today
  kMonthlyUsage,        // "=" with fewer than three characters after it
  kRunMonthlyEvent,     // today is the requested day of the month
  kNotThisDay,          // another day of the month
  kUnreadableMonthDay,  // a day-of-month field that cannot be read as a number: a type mismatch
};

struct Verdict {
  VerdictKind kind = VerdictKind::kNotToday;
  std::string requestedDay;   // after the day codes 1-7 became SUN-SAT
  std::string eventCommand;   // as typed; in the monthly form what follows the field
  std::string monthDayField;  // the two characters after "="
  std::string tail;           // the whole upper-cased tail, for the monthly usage message
};

// Reads a number the way the day-of-month field is read: blanks, tabs and line feeds
// skipped, a sign, digits with one point, an exponent after E or D, "&" with octal digits,
// and a type suffix %, &, ! or #. None when a % or & suffix follows no digit: a type mismatch.
std::optional<double> ReadNumber(std::string_view text);

// What the request means today. Decides only: prints and runs nothing.
Verdict JudgeRequest(const ScheduleRequest& request, const CommandTail& tail,
                     std::string_view todayName, std::string_view dayText);

// Prints the verdict and, on an event day, runs the event command and waits for it.
void DispatchVerdict(const Verdict& verdict);

}  // namespace quelb
