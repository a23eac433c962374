// The command interpreter launch: one command line run through the user's interpreter as a
// child process, with the console lent to it, and waited for. The order of a launch holds on
// every system; each system's side (launch_posix.cpp, launch_win32.cpp) names its interpreter
// by the system's own rule for the environment's names, starts it and waits.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "host/console/console.h"

namespace quelb {

// The longest command the interpreter takes.
inline constexpr size_t kLongestCommand = 124;

// Runs the command through the interpreter and returns its exit status when it has ended; an
// empty command starts the interpreter for the user to work in. A command longer than 124
// bytes, or an interpreter that cannot be started, is a run-time error: 7 for lack of memory,
// 5 for anything else. The display is lent for the start and taken back after it, whether or
// not the start worked.
int RunThroughInterpreter(Console& console, std::string_view command);

// How the start of a child went, in the terms every system shares.
enum class StartOutcome {
  kStarted,
  kNoMemory,      // the system lacked the memory for it
  kProcessLimit,  // the system's or the user's limit on processes was reached
  kRefused,       // any other failure: no such file, no permission, no program
};

// How an interpreter's run ended: how it started and, once it did, the command's exit status.
struct InterpreterEnd {
  StartOutcome start = StartOutcome::kStarted;
  int status = 0;
};

// The run-time error a start ends the run with: 7 for lack of memory or of processes, 5 for any
// other failure, 0 for none.
int StartError(StartOutcome start);

// Each system's own side. The interpreter's path, UTF-8 on Windows: Linux the shell named by
// SHELL, exactly so spelt, /bin/sh when none is (launch_posix.h); Windows the program named by
// COMSPEC in any case, as Windows finds its environment's names, cmd.exe in the system
// directory when none is (launch_win32.h).
std::string FindInterpreterPath();

// Starts the interpreter at `path` on the command (Linux: -c and the command; Windows: /C and
// the command) with the program's environment and standard handles, and waits for its end.
InterpreterEnd StartAndWait(const std::string& path, std::string_view command);

}  // namespace quelb
