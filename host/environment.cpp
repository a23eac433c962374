// The command tail and the system date.
#include "host/environment.h"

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

std::string UpperCaseLetters(std::string_view text) {
  std::string upper(text);
  for (char& byte : upper) {
    if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - 'a' + 'A');
  }
  return upper;
}

CommandTail NormaliseTail(std::string_view raw) {
  const size_t start = std::min(raw.find_first_not_of(' '), raw.size());
  const size_t end = std::min(raw.find_first_of(std::string_view("\r\0", 2), start), raw.size());
  CommandTail tail;
  tail.asTyped = raw.substr(start, end - start);
  tail.text = UpperCaseLetters(tail.asTyped);
  return tail;
}

CommandTail ReadCommandTail(std::span<const char* const> arguments) {
  std::string raw;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) raw += ' ';
    raw += arguments[i];
  }
  return NormaliseTail(raw);
}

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
