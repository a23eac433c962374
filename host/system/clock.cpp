// The clock's fields made a date; reading the clock is each system's own (clock_posix.cpp,
// clock_win32.cpp).
#include "host/system/clock.h"

#include <algorithm>

namespace quelb {

Date DateOfClock(int year, int month, int day) {
  return {std::clamp(year, kFirstYear, kLastYear), std::clamp(month, 1, 12),
          std::clamp(day, 1, 31)};
}

}  // namespace quelb
