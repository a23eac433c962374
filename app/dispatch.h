// The dispatch of a verdict: its line printed and, on an event day, the event command run
// through the command interpreter and waited for.
#pragma once

#include "host/console/console.h"
#include "schedule/verdict.h"

namespace quelb {

// Prints the verdict and, on an event day, runs the event command and waits for it. Gives
// the command's exit status, 0 when nothing was launched. A day-of-month field that cannot be
// read is run-time error 13.
int DispatchVerdict(Console& console, const Verdict& verdict);

}  // namespace quelb
