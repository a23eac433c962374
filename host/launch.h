// The command interpreter launch: one command line run through the user's shell as a child
// process, with the terminal lent to it, and waited for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/console.h"

namespace quelb {

// Notes how the program's caller left the signals whose handling the program changes, so that
// the command gets them as the caller left them. Called first, before anything changes them.
void NoteCallerSignals();

// The longest command the interpreter takes.
inline constexpr size_t kLongestCommand = 124;

// Runs the command through the interpreter and returns its exit status when it has ended; an
// empty command starts the interpreter for the user to work in. A command longer than 124
// bytes, or an interpreter that cannot be started, is a run-time error: 7 for lack of memory,
// 5 for anything else. The console lends the terminal to the child meanwhile.
int RunThroughInterpreter(Console& console, std::string_view command);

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
