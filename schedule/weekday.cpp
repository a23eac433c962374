// The weekday reckoning, in whole numbers: every value is below 2 to the power 24, so this
// gives the same results as the single-precision arithmetic it stands for.
#include "schedule/weekday.h"

#include <array>

#include "schedule/calendar.h"

namespace quelb {
namespace {

constexpr std::array<int, 12> kMonthLengthTable = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Rows of fixed size, so that the table needs no relocation at start-up.
constexpr char kDayNameTable[7][10] = {"Friday",  "Saturday",  "Sunday",  "Monday",
                                       "Tuesday", "Wednesday", "Thursday"};

// The 365.25-day count knows a 29 February in every fourth year; the Gregorian calendar
// drops it in the century years not divisible by 400. These are the days that lie between
// 1 March 2000 and the date and that the count has too many (a negative number: too few).
int DroppedLeapDays(int year, int month) {
  if (year >= 2000) {
    const int lastYear = month > 2 ? year : year - 1;
    return (lastYear / 100 - 20) - (lastYear / 400 - 5);
  }
  const int firstYear = month > 2 ? year + 1 : year;
  return -((19 - (firstYear - 1) / 100) - (4 - (firstYear - 1) / 400));
}

}  // namespace

Today ReckonWeekday(std::string_view systemDate) {
  const auto [year, month, day] = DateOfSystemDate(systemDate);
  const std::string_view dayText = systemDate.substr(3, 2);

  std::array<int, 12> monthLengths = kMonthLengthTable;
  const int base = year * 1461 / 4;  // year times 365.25, rounded down
  const bool leapYear = year * 1461 % 4 == 0;
  if (leapYear) monthLengths[1] = 29;
  int monthsPast = 0;
  for (int m = 1; m < month; ++m) monthsPast += monthLengths[m - 1];
  int dayCount = base + monthsPast + day;
  if (leapYear) --dayCount;
  dayCount -= DroppedLeapDays(year, month);

  const WeekdayIndex index = dayCount % 7;
  return {index, std::string_view(kDayNameTable[index]), std::string(dayText)};
}

}  // namespace quelb
