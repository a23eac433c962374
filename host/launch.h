// The command interpreter launch: one command line run through the user's interpreter as a
// child process, with the console lent to it, and waited for.
#pragma once

#include <cstddef>
#include <string_view>

#include "host/console.h"

namespace quelb {

// The longest command the interpreter takes.
inline constexpr size_t kLongestCommand = 124;

// Runs the command through the interpreter and returns its exit status when it has ended; an
// empty command starts the interpreter for the user to work in. A command longer than 124
// bytes, or an interpreter that cannot be started, is a run-time error: 7 for lack of memory,
// 5 for anything else.
int RunThroughInterpreter(Console& console, std::string_view command);

// How an interpreter's run ended: the run-time error of a start that failed, 0 when it
// started; and then the command's exit status.
struct InterpreterEnd {
  int startFailure = 0;
  int status = 0;
};

// Each system's own start: the interpreter found and started on the command with the console's
// display lent to it, waited for, and the display taken back. Linux: the shell named by SHELL,
// given -c and the command (launch_posix.h); Windows: the interpreter named by COMSPEC, given
// /C and the command (launch_win32.h).
InterpreterEnd StartInterpreter(Console& console, std::string_view command);

}  // namespace quelb
