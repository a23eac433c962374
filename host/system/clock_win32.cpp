// Today's date from the system's local time.
#include <windows.h>

#include "host/system/clock.h"

namespace quelb {

std::string ReadSystemDate() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  return FormatSystemDate(local.wYear, local.wMonth, local.wDay);
}

}  // namespace quelb
