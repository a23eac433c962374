// The dispatch of a verdict: its line printed and, on an event day, the event command run
// through the command interpreter and waited for.
#pragma once

#include "host/console/console.h"
#include "schedule/forms.h"
#include "schedule/verdict.h"

namespace quelb {

// Prints the verdict on the schedule and, on an event day, runs its command and waits for it.
// Gives the command's exit status, 0 when nothing was launched. A day-of-month field that cannot
// be read is run-time error 13.
int DispatchVerdict(Console& console, const Schedule& schedule, VerdictKind verdict);

}  // namespace quelb
