// The two command lines that ask about the program instead of naming a schedule: exactly
// `--help` or exactly `--version`. No schedule could match either word, so every other command
// line is read as a schedule, `quelb --help me` among them.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace quelb {

// The usage text or the version line the arguments ask for; none for a schedule.
std::optional<std::string_view> InformationRequested(std::span<const char* const> arguments);

}  // namespace quelb
