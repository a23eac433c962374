// The calendar's dates: a day's step and the two ways a date is written, over util/date.h's
// leap years and month lengths.
#include "schedule/calendar.h"

#include "util/date.h"

namespace quelb {
namespace {

int ReadDigits(std::string_view digits) {
  int value = 0;
  for (const char digit : digits) value = value * 10 + (digit - '0');
  return value;
}

// Writes `value` as `count` decimal digits with leading zeros.
void WriteDigits(std::string& text, size_t at, size_t count, int value) {
  for (size_t i = count; i > 0; --i, value /= 10)
    text[at + i - 1] = static_cast<char>('0' + value % 10);
}

}  // namespace

std::optional<CalendarDate> NextDay(CalendarDate date) {
  if (date.day < DaysInMonth(date.year, date.month))
    return CalendarDate{date.year, date.month, date.day + 1};
  if (date.month < 12) return CalendarDate{date.year, date.month + 1, 1};
  if (date.year < kLastYear) return CalendarDate{date.year + 1, 1, 1};
  return std::nullopt;
}

CalendarDate DateOfSystemDate(std::string_view systemDate) {
  return {ReadDigits(systemDate.substr(6, 4)), ReadDigits(systemDate.substr(0, 2)),
          ReadDigits(systemDate.substr(3, 2))};
}

std::string SystemDateOf(CalendarDate date) {
  std::string text = "00-00-0000";
  WriteDigits(text, 0, 2, date.month);
  WriteDigits(text, 3, 2, date.day);
  WriteDigits(text, 6, 4, date.year);
  return text;
}

std::string IsoDate(CalendarDate date) {
  std::string text = "0000-00-00";
  WriteDigits(text, 0, 4, date.year);
  WriteDigits(text, 5, 2, date.month);
  WriteDigits(text, 8, 2, date.day);
  return text;
}

}  // namespace quelb
