// The system date's ten-character text; reading the clock is each system's own
// (clock_posix.cpp, clock_win32.cpp).
#include "host/system/clock.h"

#include <algorithm>

namespace quelb {
namespace {

// Writes `value` as `count` decimal digits with leading zeros, the fixed-width fields of the
// date text that the weekday reckoning cuts by position.
void WriteDigits(std::string& text, size_t at, size_t count, int value) {
  for (size_t i = count; i > 0; --i, value /= 10)
    text[at + i - 1] = static_cast<char>('0' + value % 10);
}

}  // namespace

std::string FormatSystemDate(int year, int month, int day) {
  std::string text = "00-00-0000";
  WriteDigits(text, 0, 2, std::clamp(month, 1, 12));
  WriteDigits(text, 3, 2, std::clamp(day, 1, 31));
  WriteDigits(text, 6, 4, std::clamp(year, 1, 9999));
  return text;
}

}  // namespace quelb
