// The command tail, normalised.
#include "schedule/tail.h"

#include <algorithm>

namespace quelb {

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

}  // namespace quelb
