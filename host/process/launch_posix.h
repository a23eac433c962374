// The Linux side of the launch: the environment's entries, the shell's arguments, how a start
// that failed is classed, and the exit status a script sees.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/process/launch.h"

namespace quelb {

// The entries of an environment in the form of `environ`, ended by a null pointer; none for
// a null environment.
std::vector<std::string_view> EnvironmentEntries(const char* const* environment);

// The interpreter's arguments: {path, "-c", command}, or {path} alone for an empty command.
std::vector<std::string> InterpreterArguments(const std::string& path, std::string_view command);

// How a start that failed with `error` (an errno value) is classed.
StartOutcome StartOutcomeOf(int error);

// The exit status a script sees for a child's wait status, as a shell gives it: the child's
// own, or 128+n when signal n ended it.
int CommandStatus(int waitStatus);

}  // namespace quelb
