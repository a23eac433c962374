// The system date, from the clock through the local time zone.
#include "host/clock.h"

#include <algorithm>
#include <ctime>

namespace quelb {
namespace {

// Writes `value` as `count` decimal digits with leading zeros, the fixed-width fields of the
// date text that the weekday reckoning cuts by position.
void WriteDigits(std::string& text, size_t at, size_t count, int value) {
  for (size_t i = count; i > 0; --i, value /= 10)
    text[at + i - 1] = static_cast<char>('0' + value % 10);
}

}  // namespace

std::string ReadSystemDate() {
  const time_t now = time(nullptr);
  tm local{};
  if (localtime_r(&now, &local) == nullptr) return FormatSystemDate(1970, 1, 1);
  return FormatSystemDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::string FormatSystemDate(int year, int month, int day) {
  std::string text = "00-00-0000";
  WriteDigits(text, 0, 2, std::clamp(month, 1, 12));
  WriteDigits(text, 3, 2, std::clamp(day, 1, 31));
  WriteDigits(text, 6, 4, std::clamp(year, 1, 9999));
  return text;
}

}  // namespace quelb
