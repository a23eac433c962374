// The date as numbers: the Gregorian calendar from 1 January of year 1 to 31 December 9999, its
// month lengths and the day names, a date stepped a day at a time, and the date written and read
// strictly as YYYY-MM-DD.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quelb {

inline constexpr int kFirstYear = 1;
inline constexpr int kLastYear = 9999;

struct Date {
  int year = kFirstYear;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to the month's length
  bool operator==(const Date&) const = default;
};

// The lengths of the months of a common year, January first.
inline constexpr int kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The names of the days, Sunday first as in a mask. Rows of fixed size, so that the table
// needs no relocation at start-up.
inline constexpr char kDayNames[7][10] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};

// Every fourth year, except the century years not divisible by 400.
bool IsLeapYear(int year);

int DaysInMonth(int year, int month);

// The day after `date`; none after 31 December 9999, where the calendar ends.
std::optional<Date> NextDay(Date date);

// The date as YYYY-MM-DD: "1996-03-05".
std::string IsoDateText(Date date);

// The date a YYYY-MM-DD text names: exactly ten characters, four digits of the year, two of the
// month and two of the day, joined by hyphens; none unless it is a real date of the years 1 to
// 9999 ("2023-02-29", "0000-01-01", "2024-1-05" and " 2024-01-05" are none).
std::optional<Date> ReadIsoDate(std::string_view text);

}  // namespace quelb
