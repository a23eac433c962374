// The weekday reckoning: a date's weekday by a day count of the year times 365.25, the months
// past and the day, taken modulo 7 against a table of names that begins with Friday.
#pragma once

#include <string_view>

#include "util/date.h"

namespace quelb {

// 0 Friday, 1 Saturday, 2 Sunday, 3 Monday, 4 Tuesday, 5 Wednesday, 6 Thursday.
using WeekdayIndex = int;

// The same weekday counted from Sunday, 0, to Saturday, 6: the order of a mask, of the day codes
// 1 to 7 and of kDayNames. Friday, index 0, is the sixth day from Sunday.
constexpr int DayFromSunday(WeekdayIndex index) { return (index + 5) % 7; }

// What the weekday line tells of a run's date.
struct Today {
  WeekdayIndex weekdayIndex = 0;
  std::string_view todayName;  // "Friday" ... "Thursday", in mixed case
};

// The weekday index of a date. The 365.25-day count is exact for 1901 to 2099; for the years
// outside, it is corrected for the Gregorian century rule, so that the result is the true
// weekday for every date from year 1 to 9999.
WeekdayIndex WeekdayOf(Date date);

// The weekday of a date with its name.
Today ReckonWeekday(Date date);

}  // namespace quelb
