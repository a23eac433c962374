// The command lines that ask about the program instead of naming a schedule: exactly `--help`
// or `-h`, or exactly `--version`. No schedule could match these words, so every other command
// line is read as a schedule, `quelb --help me` and `quelb -h me` among them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/system/writer.h"

namespace quelb {

// The usage text or the version and copyright lines the arguments ask for; none for a
// schedule.
std::optional<std::string> InformationRequested(std::span<const char* const> arguments);

// Writes `text` to `output`: the exit status, 0, or 1 after a failed write, which is told on
// `errors` as `quelb: write error: ` and the system's words for it.
int PrintInformation(std::string_view text, Writer& output, Writer& errors);

}  // namespace quelb
