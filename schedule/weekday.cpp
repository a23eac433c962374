// The weekday reckoning, in whole numbers: every value is below 2 to the power 24, so this
// gives the same results as the single-precision arithmetic it stands for.
#include "schedule/weekday.h"

#include <array>

namespace quelb {
namespace {

// The days of the months before each month of a common year, summed from the month lengths.
constexpr std::array<int, 12> kDaysBeforeMonth = [] {
  std::array<int, 12> before{};
  for (size_t m = 1; m < before.size(); ++m) before[m] = before[m - 1] + kMonthLengths[m - 1];
  return before;
}();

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

WeekdayIndex WeekdayOf(Date date) {
  const auto [year, month, day] = date;
  const int base = year * 1461 / 4;  // year times 365.25, rounded down
  // A whole product is a leap year: February has 29 days, and the count is one less.
  const bool leapYear = year * 1461 % 4 == 0;
  const int monthsPast = kDaysBeforeMonth[month - 1] + (leapYear && month > 2 ? 1 : 0);
  int dayCount = base + monthsPast + day;
  if (leapYear) --dayCount;
  dayCount -= DroppedLeapDays(year, month);
  return dayCount % 7;
}

Today ReckonWeekday(Date date) {
  const WeekdayIndex index = WeekdayOf(date);
  return {index, kDayNames[DayFromSunday(index)]};
}

}  // namespace quelb
