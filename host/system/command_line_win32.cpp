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

namespace {

std::wstring_view WideRawTail() {
  const wchar_t* line = GetCommandLineW();
  return TailAfterProgramName(line != nullptr ? line : L"");
}

}  // namespace

std::string ReadRawTail(std::span<const char* const> /*arguments*/) {
  return Utf8FromUtf16(WideRawTail());
}

// A unit of UTF-16 is one byte of UTF-8 or more, so a tail of more units is longer still.
std::optional<std::string> RawTailUpTo(std::span<const char* const> /*arguments*/, size_t longest) {
  const std::wstring_view tail = WideRawTail();
  if (tail.size() > longest) return std::nullopt;
  std::string raw = Utf8FromUtf16(tail);
  if (raw.size() > longest) return std::nullopt;
  return raw;
}

}  // namespace quelb
