// The system date: today's local date from the clock, as the date's numbers.
#pragma once

#include "util/date.h"

namespace quelb {

// Today's local date. TZ is honoured on Linux; on Windows it is the system's local time.
Date ReadSystemDate();

// The date of the clock's fields, each brought to the nearest end of its range: the year to 1
// to 9999, the month to 1 to 12 and the day to 1 to 31.
Date DateOfClock(int year, int month, int day);

}  // namespace quelb
