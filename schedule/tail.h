// The command tail: the line typed after the program's name, as the system handed it over,
// brought into the one form every schedule decision reads.
#pragma once

#include <string>
#include <string_view>

namespace quelb {

// The command tail: leading blanks skipped, ended at the first CR or NUL. `text` has a-z
// turned into A-Z and is what every schedule decision reads; `asTyped` is the same bytes as
// typed, of equal length, from which the event command is cut, since commands and file
// names on this system are case-sensitive.
struct CommandTail {
  std::string text;
  std::string asTyped;
};

// Turns a-z into A-Z and leaves every other byte as it is: the only case mapping the
// program makes, so that bytes above 0x7F keep their values.
std::string UpperCaseLetters(std::string_view text);
constexpr char UpperCaseLetter(char byte) {
  return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte;
}

// The tail of a raw command line.
CommandTail NormaliseTail(std::string_view raw);

// The first word of `line`, up to its first blank.
std::string_view FirstWord(std::string_view line);

// The next word of `line` from `at` on, the blanks before it passed over, and `at` moved to the
// end of it; empty at the end of the line.
std::string_view NextWord(std::string_view line, size_t& at);

}  // namespace quelb
