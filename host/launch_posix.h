// The Linux side of the launch: the shell found in the environment, its arguments, the child's
// signals as the caller left them, and the exit status a script sees.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/launch.h"

namespace quelb {

// Notes how the program's caller left the signals whose handling the program changes, so that
// the command gets them as the caller left them. Called first, before anything changes them.
void NoteCallerSignals();

// The exit status a script sees for a child's wait status, as a shell gives it: the child's
// own, or 128+n when signal n ended it.
int CommandStatus(int waitStatus);

// The interpreter: the rest of the first environment entry that begins with exactly
// "SHELL=", untrimmed; /bin/sh when there is none.
std::string FindInterpreterPath(const char* const* environment);

// The interpreter's arguments: {path, "-c", command}, or {path} alone for an empty command.
std::vector<std::string> InterpreterArguments(const std::string& path, std::string_view command);

// The run-time error for a start that failed with `error` (an errno value).
int StartFailureError(int error);

}  // namespace quelb
