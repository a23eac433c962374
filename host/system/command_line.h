// The command tail as the system hands it over: the raw bytes typed after the program's name,
// before the schedule reading brings them into its one form (schedule/tail.h).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace quelb {

// The raw tail of the program's own command line, taken whole however long. On Linux the shell
// has already split the line: `arguments` (argv[1] onwards) joined with one blank, blanks
// inside an argument kept. On Windows the line the program was started with, after its name
// and the blanks after it, nothing split or rejoined, in UTF-8; `arguments` is not read.
std::string ReadRawTail(std::span<const char* const> arguments);

// The raw tail as ReadRawTail gives it, but only when it is no longer than `longest` bytes;
// none for a longer one, which is never copied: a run asks whether its command line is one short
// word (--help) at the cost of its length alone.
std::optional<std::string> RawTailUpTo(std::span<const char* const> arguments, size_t longest);

}  // namespace quelb
