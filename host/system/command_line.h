// The command tail as the system hands it over: the raw bytes typed after the program's name,
// before the schedule reading brings them into its one form (schedule/tail.h).
#pragma once

#include <span>
#include <string>

namespace quelb {

// The raw tail of the program's own command line, taken whole however long. On Linux the shell
// has already split the line: `arguments` (argv[1] onwards) joined with one blank, blanks
// inside an argument kept. On Windows the line the program was started with, after its name
// and the blanks after it, nothing split or rejoined, in UTF-8; `arguments` is not read.
std::string ReadRawTail(std::span<const char* const> arguments);

}  // namespace quelb
