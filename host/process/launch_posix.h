// The Linux side of the launch: the shell named by an environment, the shell's arguments, how
// a start that failed is classed, and the exit status a script sees.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "host/process/launch.h"

namespace quelb {

// The shell an environment in the form of `environ` (ended by a null pointer, or null) names:
// the rest of the first entry that begins with exactly SHELL=, untrimmed; /bin/sh when none
// does. Read in place, without a list of the entries.
std::string ShellNamedBy(const char* const* environment);

// The interpreter's arguments as posix_spawn takes them, ended by a null pointer:
// {path, "-c", command}, or {path} alone for an empty command. They are held in the value
// itself, the command copied into room for kLongestCommand bytes, so that a launch allocates
// nothing; a longer command fits none (Fits), as the system refuses an argument too long.
class InterpreterArguments {
 public:
  InterpreterArguments(const std::string& path, std::string_view command);
  InterpreterArguments(const InterpreterArguments&) = delete;
  InterpreterArguments& operator=(const InterpreterArguments&) = delete;

  [[nodiscard]] bool Fits() const { return argv_[0] != nullptr; }
  [[nodiscard]] char* const* Argv() const { return argv_.data(); }

 private:
  std::array<char, kLongestCommand + 1> command_{};
  std::array<char*, 4> argv_{};
};

// How a start that failed with `error` (an errno value) is classed: EAGAIN is the limit on
// processes (RLIMIT_NPROC, or the system's own).
StartOutcome StartOutcomeOf(int error);

// The exit status a script sees for a child's wait status, as a shell gives it: the child's
// own, or 128+n when signal n ended it.
int CommandStatus(int waitStatus);

}  // namespace quelb
