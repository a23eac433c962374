// The shell started through posix_spawn and waited for.
#include "host/launch_posix.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "host/error_report.h"

namespace quelb {
namespace {

constexpr std::string_view kShellEntry = "SHELL=";
constexpr const char* kDefaultInterpreter = "/bin/sh";

// The signals whose handling the program changes and the command must not inherit.
constexpr std::array<int, 3> kChildSignals = {SIGINT, SIGQUIT, SIGPIPE};

// Those of them that the caller left ignored, as a shell leaves the interrupt and quit keys
// of a command started in the background.
std::array<bool, kChildSignals.size()> callerIgnored{};

// The child gets the handling the program was started with: a signal the caller ignored stays
// ignored across exec (the program ignores these three while the child runs), every other one
// gets its default; nothing is blocked.
bool PrepareChildSignals(posix_spawnattr_t& attributes) {
  sigset_t defaults;
  sigemptyset(&defaults);
  for (size_t i = 0; i < kChildSignals.size(); ++i) {
    if (!callerIgnored[i]) sigaddset(&defaults, kChildSignals[i]);
  }
  sigset_t nothing;
  sigemptyset(&nothing);
  return posix_spawnattr_init(&attributes) == 0 &&
         posix_spawnattr_setsigdefault(&attributes, &defaults) == 0 &&
         posix_spawnattr_setsigmask(&attributes, &nothing) == 0 &&
         posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0;
}

// How a child ended: the errno of a start that failed (0 when it started), and its wait status.
struct ChildEnd {
  int startError = 0;
  int waitStatus = 0;
};

// Starts the interpreter and waits for it while ignoring the keyboard's interrupt and quit,
// which belong to the child meanwhile, as system(3) does.
ChildEnd SpawnAndWait(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));  // NOLINT
  argv.push_back(nullptr);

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
  end.startError = posix_spawn(&child, argv[0], nullptr, &attributes, argv.data(), environ);
  if (end.startError == 0) {
    while (waitpid(child, &end.waitStatus, 0) < 0 && errno == EINTR) {
    }
  }
  sigaction(SIGINT, &oldInterrupt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  posix_spawnattr_destroy(&attributes);
  return end;
}

}  // namespace

void NoteCallerSignals() {
  for (size_t i = 0; i < kChildSignals.size(); ++i) {
    struct sigaction now {};
    callerIgnored[i] = sigaction(kChildSignals[i], nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
  }
}

std::string FindInterpreterPath(const char* const* environment) {
  for (const char* const* entry = environment; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    if (text.starts_with(kShellEntry)) return std::string(text.substr(kShellEntry.size()));
  }
  return kDefaultInterpreter;
}

std::vector<std::string> InterpreterArguments(const std::string& path, std::string_view command) {
  if (command.empty()) return {path};
  return {path, "-c", std::string(command)};
}

int CommandStatus(int waitStatus) {
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 0;
}

int StartFailureError(int error) {
  return error == ENOMEM || error == EAGAIN ? kOutOfMemory : kIllegalFunctionCall;
}

InterpreterEnd StartInterpreter(Console& console, std::string_view command) {
  const std::vector<std::string> arguments =
      InterpreterArguments(FindInterpreterPath(environ), command);
  console.Release();
  const ChildEnd end = SpawnAndWait(arguments);
  console.Reclaim();
  if (end.startError != 0) return {.startFailure = StartFailureError(end.startError)};
  return {.status = CommandStatus(end.waitStatus)};
}

}  // namespace quelb
