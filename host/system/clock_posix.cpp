// Today's date from the clock through the local time zone, and the monotonic clock.
#include "host/system/clock_posix.h"

#include <ctime>

#include "host/system/clock.h"

namespace quelb {

std::optional<Date> ReadSystemDate() {
  const time_t now = time(nullptr);
  tm local{};
  // localtime_r fails for a clock whose year does not fit its field (EOVERFLOW).
  if (localtime_r(&now, &local) == nullptr) return std::nullopt;
  return DateOfClock(std::int64_t{local.tm_year} + 1900, local.tm_mon + 1, local.tm_mday);
}

int64_t MonotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace quelb
