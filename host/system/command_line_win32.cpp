// The command tail read from the line the program was started with.
#include "host/system/command_line_win32.h"

#include <windows.h>

#include <algorithm>

#include "host/system/command_line.h"
#include "host/system/wide_text_win32.h"

namespace quelb {

// Cuts the raw tail out of the line the process was started with: the name goes first, then the
// blanks, and only the rest is converted to UTF-8.
std::wstring_view TailAfterProgramName(std::wstring_view line) {
  bool quoted = false;
  size_t end = 0;
  for (; end < line.size(); ++end) {
    const wchar_t c = line[end];
    if (c == L'"') quoted = !quoted;
    if (!quoted && (c == L' ' || c == L'\t')) break;
  }
  line.remove_prefix(end);
  // With nothing but blanks left the search gives npos; the minimum makes that the remaining
  // length, so the tail is empty.
  line.remove_prefix(std::min(line.find_first_not_of(L' '), line.size()));
  return line;
}

std::string ReadRawTail(std::span<const char* const> /*arguments*/) {
  const wchar_t* line = GetCommandLineW();
  return Utf8FromUtf16(TailAfterProgramName(line != nullptr ? line : L""));
}

}  // namespace quelb
