// The command tail and the system date.
#include "host/environment.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace quelb {

CommandTail NormaliseTail(std::string_view raw) {
  const size_t start = std::min(raw.find_first_not_of(' '), raw.size());
  const size_t end = std::min(raw.find_first_of(std::string_view("\r\0", 2), start), raw.size());
  CommandTail tail;
  tail.asTyped = raw.substr(start, end - start);
  tail.text = tail.asTyped;
  for (char& byte : tail.text) {
    if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - 'a' + 'A');
  }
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
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", std::clamp(month, 1, 12),
                std::clamp(day, 1, 31), std::clamp(year, 1, 9999));
  return text;
}

}  // namespace quelb
