// The calendar's leap years and steps, and the one place a date is written as text.
#include "util/date.h"

namespace quelb {
namespace {

// Writes `value` as `count` decimal digits with leading zeros.
void WriteDigits(std::string& text, size_t at, size_t count, int value) {
  for (size_t i = count; i > 0; --i, value /= 10)
    text[at + i - 1] = static_cast<char>('0' + value % 10);
}

// The number `digits` spell; none when any of them is not a decimal digit.
std::optional<int> ReadDigits(std::string_view digits) {
  int value = 0;
  for (const char digit : digits) {
    if (digit < '0' || digit > '9') return std::nullopt;
    value = value * 10 + (digit - '0');
  }
  return value;
}

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  if (month == 2 && IsLeapYear(year)) return 29;
  return kMonthLengths[month - 1];
}

std::optional<Date> NextDay(Date date) {
  if (date.day < DaysInMonth(date.year, date.month))
    return Date{date.year, date.month, date.day + 1};
  if (date.month < 12) return Date{date.year, date.month + 1, 1};
  if (date.year < kLastYear) return Date{date.year + 1, 1, 1};
  return std::nullopt;
}

std::string IsoDateText(Date date) {
  std::string text = "0000-00-00";
  WriteDigits(text, 0, 4, date.year);
  WriteDigits(text, 5, 2, date.month);
  WriteDigits(text, 8, 2, date.day);
  return text;
}

std::optional<Date> ReadIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const std::optional<int> year = ReadDigits(text.substr(0, 4));
  const std::optional<int> month = ReadDigits(text.substr(5, 2));
  const std::optional<int> day = ReadDigits(text.substr(8, 2));
  if (!year || !month || !day) return std::nullopt;
  if (*year < kFirstYear || *month < 1 || *month > 12) return std::nullopt;
  if (*day < 1 || *day > DaysInMonth(*year, *month)) return std::nullopt;
  return Date{*year, *month, *day};
}

}  // namespace quelb
