// The system date: today's local date from the clock, as the date's numbers; and the steady
// clock that the waits on a terminal count their deadlines by.
#pragma once

#include <cstdint>

#include "util/date.h"

namespace quelb {

// Today's local date. TZ is honoured on Linux; on Windows it is the system's local time.
Date ReadSystemDate();

// The date of the clock's fields, each brought to the nearest end of its range: the year to 1
// to 9999, the month to 1 to 12 and the day to 1 to 31.
Date DateOfClock(int year, int month, int day);

// Milliseconds on a clock that only runs forward, from a point of the system's own: for
// deadlines, which a change of the date must not move. Async-signal-safe on Linux.
int64_t MonotonicMilliseconds();

}  // namespace quelb
