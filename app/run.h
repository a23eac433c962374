// The run sequence: the program's whole control flow, once from top to bottom. The banner,
// the weekday line, the schedule read and judged, the closing notice, the end.
#pragma once

#include <span>

#include "host/console/console.h"

namespace quelb {

// Runs the program on its arguments (argv[1] onwards), from which, on Linux, the command tail
// is rebuilt (host/system/command_line.h). Does not return.
[[noreturn]] void RunSchedule(Console& console, std::span<const char* const> arguments);

// The run's opening: the screen cleared, the banner in white and an empty line, then green,
// the colour of every line up to the closing notice.
void PrintBanner(Console& console);

}  // namespace quelb
