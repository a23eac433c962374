// The system date: today's local date from the clock, as the date's numbers, or none when the
// clock gives no date of the calendar the program reckons in.
#pragma once

#include <cstdint>
#include <optional>

#include "util/date.h"

namespace quelb {

// Today's local date; none when it lies outside the years 1 to 9999 or the clock cannot be
// turned into a local date at all. TZ is honoured on Linux; on Windows it is the system's local
// time.
std::optional<Date> ReadSystemDate();

// The date of the clock's fields, taken as they are: none unless they make a real date of the
// years 1 to 9999, for a run must never judge a date made up by bringing them into range.
std::optional<Date> DateOfClock(std::int64_t year, int month, int day);

}  // namespace quelb
