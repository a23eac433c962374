// The program's start by fork and execve, with the errno of a failed start carried back to
// the harness through a pipe of its own.
#include "spawn.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>

#include "harness_failure.h"
#include "run_environment.h"

namespace harness {
namespace {

void SetFlag(int fd, int getCmd, int setCmd, int flag) {
  const int flags = ::fcntl(fd, getCmd);
  if (flags < 0 || ::fcntl(fd, setCmd, flags | flag) < 0) {
    Fail("fcntl");
  }
}

void SetCloseOnExec(int fd) { SetFlag(fd, F_GETFD, F_SETFD, FD_CLOEXEC); }

// The path to execute: made absolute (the program may start in another directory) or looked
// up in `path`, the PATH the program gets.
std::string ResolveBinary(const std::string& binary, const std::string& path) {
  if (binary.empty()) {
    throw std::invalid_argument("harness: no binary to run");
  }
  if (binary.find('/') != std::string::npos) {
    if (binary.front() == '/') {
      return binary;
    }
    std::array<char, 4096> cwd{};
    if (::getcwd(cwd.data(), cwd.size()) == nullptr) {
      Fail("getcwd");
    }
    return std::string(cwd.data()) + "/" + binary;
  }
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) {
      end = path.size();
    }
    const std::string dir = end > start ? path.substr(start, end - start) : ".";
    std::string candidate = dir;
    candidate += '/';
    candidate += binary;
    if (::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    start = end + 1;
  }
  return binary;
}

// The strings as the null-ended array that execve takes; they must outlive it.
std::vector<char*> ArrayOf(const std::vector<std::string>& strings) {
  std::vector<char*> array;
  array.reserve(strings.size() + 1);
  for (const std::string& text : strings) {
    array.push_back(const_cast<char*>(text.c_str()));
  }
  array.push_back(nullptr);
  return array;
}

void CloseFrom(unsigned first, unsigned last) {
  if (first > last) {
    return;
  }
  if (::close_range(first, last, 0) != 0) {
    for (unsigned fd = first; fd <= last && fd < 65536; ++fd) {
      ::close(static_cast<int>(fd));
    }
  }
}

// What the child does before exec calls async-signal-safe functions alone, from here on.

// Every signal unblocked and at its default handling but those the run starts ignored.
void ResetSignals(const std::vector<int>& ignored) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) {
    sigaction(sig, &standard, nullptr);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  for (const int sig : ignored) {
    sigaction(sig, &ignore, nullptr);
  }
}

// Lays out descriptors 0 to 2 as wired and closes every other one but `keep`, which it moves
// above them and returns.
int WireDescriptors(const Wiring& wiring, int keep) {
  // Lift every descriptor above the standard ones first, so that none is overwritten before
  // it is used even when the harness itself runs with some of 0, 1 and 2 closed.
  constexpr int kHigh = 10;
  std::array<int, 3> from = {wiring.in, wiring.out, wiring.err};
  for (int& fd : from) {
    if (fd >= 0) {
      fd = ::fcntl(fd, F_DUPFD_CLOEXEC, kHigh);
    }
  }
  const int kept = ::fcntl(keep, F_DUPFD_CLOEXEC, kHigh);
  for (int target = 0; target < 3; ++target) {
    if (from[target] >= 0) {
      ::dup2(from[target], target);
    } else {
      ::close(target);
    }
  }
  if (wiring.nonBlockingIn) {
    ::fcntl(0, F_SETFL, ::fcntl(0, F_GETFL) | O_NONBLOCK);
  }
  CloseFrom(3, static_cast<unsigned>(kept) - 1);
  CloseFrom(static_cast<unsigned>(kept) + 1, ~0U);
  return kept;
}

// The child's side: the program's process as the run asks, then the program; the errno of a
// start that failed is written to `report`.
[[noreturn]] void StartChild(const Launch& run, const Wiring& wiring, int report, const char* path,
                             char* const* argv, char* const* envp) {
  ResetSignals(run.ignoredSignals);
  if (run.addressSpaceKiB > 0) {
    const auto bytes = static_cast<rlim_t>(run.addressSpaceKiB) * 1024;
    const rlimit limit = {bytes, bytes};
    ::setrlimit(RLIMIT_AS, &limit);
  }
  ::setsid();
  if (wiring.controllingTerminal >= 0) {
    ::ioctl(wiring.controllingTerminal, TIOCSCTTY, 0);
  }
  const int reportFd = WireDescriptors(wiring, report);
  int error = 0;
  if (!run.workdir.empty() && ::chdir(run.workdir.c_str()) != 0) {
    error = errno;
  } else {
    ::execve(path, argv, envp);
    error = errno;
  }
  [[maybe_unused]] const ssize_t ignored = ::write(reportFd, &error, sizeof error);
  ::_exit(127);
}

// The harness's side: throws `what` when the child reported a start that failed.
void AwaitStart(pid_t pid, Pipe& report, const std::string& what) {
  report.write.Close();
  int error = 0;
  ssize_t got = 0;
  do {
    got = ::read(report.read.get(), &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  if (got != static_cast<ssize_t>(sizeof error)) {
    return;  // the program was executed: the close-on-exec pipe closed without a word
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  errno = error;
  Fail(what);
}

}  // namespace

void Fd::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

void SetNonBlocking(int fd) { SetFlag(fd, F_GETFL, F_SETFL, O_NONBLOCK); }

Pipe MakePipe() {
  std::array<int, 2> ends{};
  if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
    Fail("pipe2");
  }
  return {Fd(ends[0]), Fd(ends[1])};
}

Fd OpenDevNull(int mode) {
  const int fd = ::open("/dev/null", mode | O_CLOEXEC);
  if (fd < 0) {
    Fail("open /dev/null");
  }
  return Fd(fd);
}

Pty OpenPty(int rows, int cols) {
  int master = -1;
  int slave = -1;
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    Fail("openpty");
  }
  Pty pty{Fd(master), Fd(slave)};
  SetCloseOnExec(master);
  SetCloseOnExec(slave);
  termios modes{};
  if (::tcgetattr(slave, &modes) != 0) {
    Fail("tcgetattr");
  }
  modes.c_iflag |= IUTF8;
  if (::tcsetattr(slave, TCSANOW, &modes) != 0) {
    Fail("tcsetattr");
  }
  return pty;
}

pid_t Spawn(const Launch& run, const std::vector<std::string>& env, const Wiring& wiring) {
  const std::string path = ResolveBinary(run.binary, PathIn(env));
  std::vector<std::string> words = {run.binary};
  words.insert(words.end(), run.args.begin(), run.args.end());
  const std::vector<char*> argv = ArrayOf(words);
  const std::vector<char*> envp = ArrayOf(env);

  Pipe report = MakePipe();  // carries errno back when the program cannot be started
  const pid_t pid = ::fork();
  if (pid < 0) {
    Fail("fork");
  }
  if (pid == 0) {
    StartChild(run, wiring, report.write.get(), path.c_str(), argv.data(), envp.data());
  }
  AwaitStart(pid, report,
             "cannot start " + path + (run.workdir.empty() ? "" : " in " + run.workdir));
  return pid;
}

}  // namespace harness
