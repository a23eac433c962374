// The clock's fields made a date; reading the clock is each system's own (clock_posix.cpp,
// clock_win32.cpp).
#include "host/system/clock.h"

namespace quelb {

std::optional<Date> DateOfClock(std::int64_t year, int month, int day) {
  if (year < kFirstYear || year > kLastYear || month < 1 || month > 12) return std::nullopt;
  const int wholeYear = static_cast<int>(year);
  if (day < 1 || day > DaysInMonth(wholeYear, month)) return std::nullopt;
  return Date{wholeYear, month, day};
}

}  // namespace quelb
