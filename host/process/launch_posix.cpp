// The shell named by SHELL, started through posix_spawn and waited for.
#include "host/process/launch_posix.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "host/process/child_signals_posix.h"
#include "host/system/environment_posix.h"

namespace quelb {
namespace {

// How a child ended: the errno of a start that failed (0 when it started), and its wait status.
struct ChildEnd {
  int spawnErrno = 0;
  int waitStatus = 0;
};

// Starts the interpreter and waits for it while ignoring the keyboard's interrupt and quit,
// which belong to the child meanwhile, as system(3) does.
ChildEnd SpawnAndWait(const InterpreterArguments& arguments) {
  if (!arguments.Fits()) return {E2BIG};
  char* const* argv = arguments.Argv();
  posix_spawnattr_t attributes;
  if (!PrepareChildSignals(attributes)) return {ENOMEM};
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction oldInterrupt {};
  struct sigaction oldQuit {};
  sigaction(SIGINT, &ignore, &oldInterrupt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  pid_t child = 0;
  ChildEnd end;
  end.spawnErrno = posix_spawn(&child, argv[0], nullptr, &attributes, argv, environ);
  if (end.spawnErrno == 0) {
    while (waitpid(child, &end.waitStatus, 0) < 0 && errno == EINTR) {
    }
  }
  sigaction(SIGINT, &oldInterrupt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  posix_spawnattr_destroy(&attributes);
  return end;
}

}  // namespace

std::string ShellNamedBy(const char* const* environment) {
  const char* shell = EnvironmentValue(environment, "SHELL");
  return shell != nullptr ? shell : "/bin/sh";
}

// posix_spawn takes the arguments as char*, and changes none of them.
InterpreterArguments::InterpreterArguments(const std::string& path, std::string_view command) {
  if (command.size() > kLongestCommand) return;
  argv_[0] = const_cast<char*>(path.c_str());
  if (command.empty()) return;
  argv_[1] = const_cast<char*>("-c");
  command.copy(command_.data(), command.size());
  argv_[2] = command_.data();
}

StartOutcome StartOutcomeOf(int error) {
  if (error == ENOMEM) return StartOutcome::kNoMemory;
  return error == EAGAIN ? StartOutcome::kProcessLimit : StartOutcome::kRefused;
}

int CommandStatus(int waitStatus) {
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 0;
}

std::string FindInterpreterPath() { return ShellNamedBy(environ); }

InterpreterEnd StartAndWait(const std::string& path, std::string_view command) {
  const InterpreterArguments arguments(path, command);
  const ChildEnd end = SpawnAndWait(arguments);
  if (end.spawnErrno != 0) return {.start = StartOutcomeOf(end.spawnErrno)};
  return {.status = CommandStatus(end.waitStatus)};
}

}  // namespace quelb
