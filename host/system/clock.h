// The system date: today's local date from the clock, as the ten-character month-day-year
// text the weekday reckoning cuts by position.
#pragma once

#include <string>

namespace quelb {

// Today's local date as ten characters, month-day-year: "03-05-1996". TZ is honoured on Linux;
// on Windows it is the system's local time.
std::string ReadSystemDate();

// The ten-character date text of a calendar date; the year is written in four digits, and a
// year outside 1 to 9999 is brought to the nearest end of that range.
std::string FormatSystemDate(int year, int month, int day);

}  // namespace quelb
