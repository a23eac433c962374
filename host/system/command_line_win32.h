// How the Windows command line is cut: the program's name and the blanks after it come first,
// the command tail is all the rest, exactly as typed.
#pragma once

#include <string_view>

namespace quelb {

// The tail of a whole command line. The name ends, as Windows reads it, at the first blank or
// tab outside quotes (a quote opens or closes a quoted stretch anywhere in it); from there only
// blanks are skipped, as at the start of every tail, so a tab is the tail's first character.
std::wstring_view TailAfterProgramName(std::wstring_view line);

}  // namespace quelb
