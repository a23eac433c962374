// How the Windows command line is cut: the program's name and the blanks that end it come
// first, the command tail is all the rest, exactly as typed.
#pragma once

#include <string_view>

namespace quelb {

// The tail of a whole command line. The name is quoted up to the next quote, or runs to the
// first blank or tab; the blanks and tabs after it belong to neither.
std::wstring_view TailAfterProgramName(std::wstring_view line);

}  // namespace quelb
