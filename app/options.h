// The command lines that ask about the program instead of naming a schedule: a raw tail of
// exactly `--help` or `-h`, or exactly `--version`. No schedule could match these words, so
// every other command line is read as a schedule, `quelb --help me` and `quelb -h me` among them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/system/writer.h"

namespace quelb {

// The usage text or the version and copyright lines a raw command tail asks for; none for a
// schedule.
std::optional<std::string> InformationRequested(std::string_view rawTail);

// The same for the program's own command line, its raw tail as a run reads it (on Windows the
// line after the program's name, never the C runtime's arguments), copied only when it is no
// longer than the longer word. Asked, the text is made with the endings of plain text, so that
// a failed allocation is one line on standard error.
std::optional<std::string> InformationRequestedBy(std::span<const char* const> arguments);

// Writes `text` to `output`: the exit status, 0, or 1 after a failed write, which is told on
// `errors` as `quelb: write error: ` and the system's words for it.
int PrintInformation(std::string_view text, Writer& output, Writer& errors);

}  // namespace quelb
