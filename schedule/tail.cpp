// The command tail, normalised.
#include "schedule/tail.h"

#include <algorithm>

namespace quelb {

std::string UpperCaseLetters(std::string_view text) {
  std::string upper(text);
  for (char& byte : upper) byte = UpperCaseLetter(byte);
  return upper;
}

CommandTail NormaliseTail(std::string_view raw) {
  // An empty or all-blank line gives npos here; capping it at the size yields an empty tail.
  const size_t start = std::min(raw.find_first_not_of(' '), raw.size());
  const auto endsTheTail = [](char byte) { return byte == '\r' || byte == '\0'; };
  const size_t end = std::find_if(raw.begin() + start, raw.end(), endsTheTail) - raw.begin();
  CommandTail tail;
  tail.asTyped = raw.substr(start, end - start);
  tail.text = UpperCaseLetters(tail.asTyped);
  return tail;
}

// With no blank the whole line is the word; a leading blank gives an empty one, unlike in
// NextWord.
std::string_view FirstWord(std::string_view line) { return line.substr(0, line.find(' ')); }

std::string_view NextWord(std::string_view line, size_t& at) {
  // For "MON  x" from 0, successive calls give "MON" (`at` 3), "x" (`at` 6), then empty.
  const size_t start = std::min(line.find_first_not_of(' ', at), line.size());
  at = std::min(line.find(' ', start), line.size());
  return line.substr(start, at - start);
}

}  // namespace quelb
