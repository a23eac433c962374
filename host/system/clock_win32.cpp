// Today's date from the system's local time.
#include <windows.h>

#include "host/system/clock.h"

namespace quelb {

std::optional<Date> ReadSystemDate() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  return DateOfClock(local.wYear, local.wMonth, local.wDay);
}

}  // namespace quelb
