// The command tail read from the line the program was started with.
#include "host/command_line_win32.h"

#include <windows.h>

#include <algorithm>

#include "host/command_line.h"
#include "host/wide_text_win32.h"

namespace quelb {

std::wstring_view TailAfterProgramName(std::wstring_view line) {
  size_t end = 0;
  if (line.starts_with(L'"')) {
    end = line.find(L'"', 1);
    // An unclosed quote makes the whole line the name, leaving an empty tail.
    end = end == std::wstring_view::npos ? line.size() : end + 1;
  } else {
    end = std::min(line.find_first_of(L" \t"), line.size());
  }
  line.remove_prefix(end);
  // When only blanks are left, find gives npos; min cuts it to the size, since remove_prefix past
  // the end is undefined.
  line.remove_prefix(std::min(line.find_first_not_of(L" \t"), line.size()));
  return line;
}

// The arguments go unused: already split, they no longer show the blanks between them as typed.
std::string ReadRawTail(std::span<const char* const> /*arguments*/) {
  const wchar_t* line = GetCommandLineW();
  return Utf8FromUtf16(TailAfterProgramName(line != nullptr ? line : L""));
}

}  // namespace quelb
