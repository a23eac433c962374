// The Gregorian calendar from 1 January of year 1 to 31 December 9999, the dates a run can be
// started on: a date stepped a day at a time, and written as the system date text the weekday
// reckoning reads or as YYYY-MM-DD.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quelb {

struct CalendarDate {
  int year = 1;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to the month's length
  bool operator==(const CalendarDate&) const = default;
};

// The day after `date`; none after 31 December 9999, where the calendar ends.
std::optional<CalendarDate> NextDay(CalendarDate date);

// The date of a ten-character month-day-year system date text, its fields cut at their fixed
// positions; the weekday reckoning reads the clock's text by it too.
CalendarDate DateOfSystemDate(std::string_view systemDate);

// The ten-character month-day-year text of a date, as the clock gives today: "03-05-1996".
std::string SystemDateOf(CalendarDate date);

// The date as YYYY-MM-DD: "1996-03-05".
std::string IsoDate(CalendarDate date);

}  // namespace quelb
