// Today's date from the system's local time, and the tick count.
#include <windows.h>

#include "host/system/clock.h"

namespace quelb {

std::optional<Date> ReadSystemDate() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  return DateOfClock(local.wYear, local.wMonth, local.wDay);
}

int64_t MonotonicMilliseconds() { return static_cast<int64_t>(GetTickCount64()); }

}  // namespace quelb
