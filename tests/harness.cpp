// The end-to-end harness: starts the program on a pseudo-terminal (read back through libvterm)
// or with its output in pipes, carries out the test's actions while it runs, and collects what
// it left behind.
#include "harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "faketime_share.h"

namespace harness {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr const char* kFaketimeLibrary = QUELB_FAKETIME_LIBRARY;
constexpr const char* kBasePath = "/usr/local/bin:/usr/bin:/bin";
// Once the program has exited, how long to go on reading when something it left behind still
// holds its output open.
constexpr milliseconds kDrainAfterExit{300};
// After the time-out kill, how long to go on reading before giving up on the output.
constexpr milliseconds kDrainAfterKill{3000};
// How often the loop looks whether the program has exited.
constexpr milliseconds kExitCheck{10};

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error("harness: " + what + ": " + std::strerror(errno));
}

// An owned file descriptor.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~Fd() { Close(); }

  [[nodiscard]] int get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }

 private:
  int fd_ = -1;
};

void SetFlag(int fd, int getCmd, int setCmd, int flag) {
  const int flags = ::fcntl(fd, getCmd);
  if (flags < 0 || ::fcntl(fd, setCmd, flags | flag) < 0) {
    Fail("fcntl");
  }
}
void SetCloseOnExec(int fd) { SetFlag(fd, F_GETFD, F_SETFD, FD_CLOEXEC); }
void SetNonBlocking(int fd) { SetFlag(fd, F_GETFL, F_SETFL, O_NONBLOCK); }

struct Pipe {
  Fd read;
  Fd write;
};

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

// A pseudo-terminal whose line discipline starts as a UTF-8 terminal emulator leaves it.
struct Pty {
  Fd master;
  Fd slave;
};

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

bool IsDate(const std::string& date) {
  if (date.size() != 10) {
    return false;
  }
  for (size_t i = 0; i < date.size(); ++i) {
    const bool dash = i == 4 || i == 7;
    if (dash ? date[i] != '-' : (date[i] < '0' || date[i] > '9')) {
      return false;
    }
  }
  return true;
}

std::string_view NameOf(std::string_view entry) { return entry.substr(0, entry.find('=')); }

// Sets ("NAME=value") or removes ("NAME") one variable.
void Change(std::vector<std::string>& env, const std::string& change) {
  const std::string_view name = NameOf(change);
  std::erase_if(env, [name](const std::string& entry) { return NameOf(entry) == name; });
  if (change.find('=') != std::string::npos) {
    env.push_back(change);
  }
}

// `share` names the date-faking library's shared objects of the run (FAKETIME_SHARED), when its
// date is faked.
std::vector<std::string> BuildEnvironment(const Launch& run, const std::string& term,
                                          const std::optional<FaketimeShare>& share) {
  std::vector<std::string> env = {std::string("PATH=") + kBasePath, "TERM=" + term, "LANG=C.UTF-8",
                                  "TZ=UTC", "SHELL=/bin/sh"};
  if (const char* home = std::getenv("HOME")) {
    env.push_back(std::string("HOME=") + home);
  }
  if (!run.date.empty()) {
    if (!IsDate(run.date)) {
      throw std::invalid_argument("harness: the date must be YYYY-MM-DD, not '" + run.date + "'");
    }
    if (::access(kFaketimeLibrary, R_OK) != 0) {
      Fail(std::string("cannot read ") + kFaketimeLibrary);
    }
    env.push_back(std::string("LD_PRELOAD=") + kFaketimeLibrary);
    // A start time: the faked clock runs on from there, so sleeps and deadlines still work.
    env.push_back("FAKETIME=@" + run.date + " 12:00:00");
    env.push_back("FAKETIME_SHARED=" + share.value().Names());
  }
  // A program built with AddressSanitizer would refuse to start behind the preloaded library.
  std::string asan = "verify_asan_link_order=0";
  if (const char* inherited = std::getenv("ASAN_OPTIONS");
      inherited != nullptr && *inherited != '\0') {
    asan = std::string(inherited) + ":" + asan;
  }
  env.push_back("ASAN_OPTIONS=" + asan);
  for (const char* name : {"UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) {
      env.push_back(std::string(name) + "=" + value);
    }
  }
  for (const std::string& change : run.env) {
    Change(env, change);
  }
  return env;
}

// The path to execute: made absolute (the program may start in another directory) or looked
// up in the PATH the program gets.
std::string ResolveBinary(const std::string& binary, const std::vector<std::string>& env) {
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
  std::string path = kBasePath;
  for (const std::string& entry : env) {
    if (NameOf(entry) == "PATH") {
      path = entry.substr(5);
    }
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

// How the child's standard descriptors are laid out; -1 closes one.
struct Wiring {
  int in = -1;
  int out = -1;
  int err = -1;
  int controllingTerminal = -1;  // made the child's controlling terminal when not -1
  bool nonBlockingIn = false;    // standard input's file description set O_NONBLOCK
};

// Starts the program in a session of its own; throws when it cannot be executed.
pid_t Spawn(const Launch& run, const std::vector<std::string>& env, const Wiring& wiring) {
  const std::string path = ResolveBinary(run.binary, env);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(run.binary.c_str()));
  for (const std::string& arg : run.args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);
  std::vector<char*> envp;
  envp.reserve(env.size() + 1);
  for (const std::string& entry : env) {
    envp.push_back(const_cast<char*>(entry.c_str()));
  }
  envp.push_back(nullptr);
  const char* workdir = run.workdir.empty() ? nullptr : run.workdir.c_str();

  Pipe report = MakePipe();  // carries errno back when the program cannot be started
  const pid_t pid = ::fork();
  if (pid < 0) {
    Fail("fork");
  }
  if (pid == 0) {
    // Only async-signal-safe calls from here on.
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
    for (const int sig : run.ignoredSignals) {
      sigaction(sig, &ignore, nullptr);
    }
    if (run.addressSpaceKiB > 0) {
      const auto bytes = static_cast<rlim_t>(run.addressSpaceKiB) * 1024;
      const rlimit limit = {bytes, bytes};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    ::setsid();
    if (wiring.controllingTerminal >= 0) {
      ::ioctl(wiring.controllingTerminal, TIOCSCTTY, 0);
    }
    // Lift every descriptor above the standard ones first, so that none is overwritten before
    // it is used even when the harness itself runs with some of 0, 1 and 2 closed.
    constexpr int kHigh = 10;
    std::array<int, 3> from = {wiring.in, wiring.out, wiring.err};
    for (int& fd : from) {
      if (fd >= 0) {
        fd = ::fcntl(fd, F_DUPFD_CLOEXEC, kHigh);
      }
    }
    const int reportFd = ::fcntl(report.write.get(), F_DUPFD_CLOEXEC, kHigh);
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
    const auto keep = static_cast<unsigned>(reportFd);
    CloseFrom(3, keep - 1);
    CloseFrom(keep + 1, ~0U);
    int error = 0;
    if (workdir != nullptr && ::chdir(workdir) != 0) {
      error = errno;
    } else {
      ::execve(path.c_str(), argv.data(), envp.data());
      error = errno;
    }
    [[maybe_unused]] const ssize_t ignored = ::write(reportFd, &error, sizeof error);
    ::_exit(127);
  }
  report.write.Close();
  int error = 0;
  ssize_t got = 0;
  do {
    got = ::read(report.read.get(), &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  if (got == static_cast<ssize_t>(sizeof error)) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    errno = error;
    Fail("cannot start " + path + (workdir != nullptr ? " in " + run.workdir : ""));
  }
  return pid;
}

// A descriptor the program writes to, and where its bytes go.
struct Stream {
  int fd;
  std::function<void(const char*, size_t)> sink;
  bool open = true;
};

// Runs the poll loop until the program has exited and its output is drained, carrying out the
// actions on the way.
class Loop {
 public:
  Loop(pid_t pid, const Launch& run, const std::vector<Action>& actions)
      : pid_(pid), timeoutMs_(run.timeoutMs), actions_(actions) {}

  void AddStream(int fd, std::function<void(const char*, size_t)> sink) {
    streams_.push_back({fd, std::move(sink)});
  }
  // Keys (and the emulator's answers) are written to `fd`, which must also be a stream.
  void SetInput(int fd) { input_ = fd; }
  void SetShows(std::function<bool(const std::string&)> shows) { shows_ = std::move(shows); }
  void SetResize(std::function<void(int, int)> resize) { resize_ = std::move(resize); }
  // How the input's terminal goes away (Action::hangUp): after it, the input is no stream.
  void SetHangUp(std::function<void()> hangUp) { hangUp_ = std::move(hangUp); }
  // The emulator's answers reach the program `delay` after the question, in order; with a
  // `byteGap`, a byte at a time, each that long after the one before, the next answer behind
  // the last byte of this one.
  void Answer(std::string bytes, milliseconds delay, milliseconds byteGap = milliseconds(0)) {
    if (byteGap.count() > 0) {
      Clock::time_point at = Clock::now() + delay;
      if (!delayedAnswers_.empty()) at = std::max(at, delayedAnswers_.back().first);
      for (const char byte : bytes) {
        at += byteGap;
        delayedAnswers_.emplace_back(at, std::string(1, byte));
      }
    } else if (delay.count() <= 0 && delayedAnswers_.empty()) {
      pending_ += bytes;
    } else {
      delayedAnswers_.emplace_back(Clock::now() + delay, std::move(bytes));
    }
  }

  void Run();

  int status = 0;
  bool timedOut = false;
  int actionsDone = 0;

 private:
  void Reap(bool block);
  void DoActions(Clock::time_point now);
  void Flush();
  void ReadFrom(Stream& stream);
  [[nodiscard]] bool AnyOpen() const;

  pid_t pid_;
  int timeoutMs_;
  const std::vector<Action>& actions_;
  std::vector<Stream> streams_;
  int input_ = -1;
  std::string pending_;
  std::deque<std::pair<Clock::time_point, std::string>> delayedAnswers_;
  std::function<bool(const std::string&)> shows_;
  std::function<void(int, int)> resize_;
  std::function<void()> hangUp_;
  bool exited_ = false;
  bool delaying_ = false;
  Clock::time_point due_;
  Clock::time_point lastData_;
};

void Loop::Reap(bool block) {
  while (!exited_) {
    const pid_t got = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    if (got == pid_) {
      exited_ = true;
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else if (got < 0) {
      Fail("waitpid");
    }
    if (!block) {
      return;
    }
  }
}

void Loop::DoActions(Clock::time_point now) {
  while (!exited_ && !timedOut && static_cast<size_t>(actionsDone) < actions_.size()) {
    const Action& action = actions_[actionsDone];
    if (!delaying_) {
      if (!action.waitFor.empty() && !(shows_ && shows_(action.waitFor))) {
        return;
      }
      delaying_ = true;
      due_ = now + milliseconds(action.delayMs);
    }
    if (now < due_) {
      return;
    }
    if (action.rows > 0 && resize_) {
      resize_(action.rows, action.cols);
    }
    if (input_ >= 0) {
      pending_ += action.keys;
      Flush();
    }
    if (action.signal != 0 && action.toForeground) {
      const pid_t group = input_ >= 0 ? ::tcgetpgrp(input_) : -1;
      if (group > 0) {
        ::kill(-group, action.signal);
      }
    } else if (action.signal != 0) {
      ::kill(pid_, action.signal);
    }
    if (action.hangUp && hangUp_ && input_ >= 0) {
      for (Stream& stream : streams_) {
        stream.open = stream.open && stream.fd != input_;
      }
      pending_.clear();
      input_ = -1;
      hangUp_();
    }
    delaying_ = false;
    ++actionsDone;
  }
}

void Loop::Flush() {
  while (!pending_.empty()) {
    const ssize_t wrote = ::write(input_, pending_.data(), pending_.size());
    if (wrote > 0) {
      pending_.erase(0, static_cast<size_t>(wrote));
    } else if (wrote < 0 && errno == EINTR) {
      continue;
    } else if (wrote < 0 && errno == EAGAIN) {
      return;
    } else {
      pending_.clear();  // nobody reads the terminal any more
    }
  }
}

// One read per turn of the loop, so that a program that never stops writing cannot keep the
// actions and the deadline waiting.
void Loop::ReadFrom(Stream& stream) {
  std::array<char, 65536> buffer{};
  ssize_t got = 0;
  do {
    got = ::read(stream.fd, buffer.data(), buffer.size());
  } while (got < 0 && errno == EINTR);
  if (got > 0) {
    stream.sink(buffer.data(), static_cast<size_t>(got));
    lastData_ = Clock::now();
  } else if (got == 0 || errno != EAGAIN) {
    // End of file, or EIO from a terminal whose other side is closed everywhere.
    stream.open = false;
    if (stream.fd == input_) {
      pending_.clear();
    }
  }
}

bool Loop::AnyOpen() const {
  return std::ranges::any_of(streams_, [](const Stream& stream) { return stream.open; });
}

void Loop::Run() {
  const Clock::time_point deadline = Clock::now() + milliseconds(timeoutMs_);
  std::optional<Clock::time_point> exitedAt;
  std::optional<Clock::time_point> killedAt;
  lastData_ = Clock::now();
  std::vector<pollfd> fds;
  for (;;) {
    Reap(false);
    Clock::time_point now = Clock::now();
    if (exited_ && !exitedAt) {
      exitedAt = now;
    }
    DoActions(now);
    while (!delayedAnswers_.empty() && delayedAnswers_.front().first <= now) {
      pending_ += delayedAnswers_.front().second;
      delayedAnswers_.pop_front();
    }
    if (!AnyOpen() && exited_) {
      break;
    }
    // Something the program left behind may hold its output open, even go on writing.
    if (exitedAt && (now - std::max(*exitedAt, lastData_) >= kDrainAfterExit || now >= deadline)) {
      break;
    }
    if (!killedAt && !exited_ && now >= deadline) {
      // The program leads its own process group: end it and whatever it started.
      ::kill(-pid_, SIGKILL);
      ::kill(pid_, SIGKILL);
      timedOut = true;
      killedAt = now;
    }
    if (killedAt && now - *killedAt >= kDrainAfterKill) {
      break;
    }

    milliseconds wait = kExitCheck;
    if (exited_) {
      wait = kDrainAfterExit;
    }
    if (delaying_) {
      wait =
          std::min(wait, std::chrono::ceil<milliseconds>(std::max(due_ - now, Clock::duration{})));
    }
    if (!delayedAnswers_.empty()) {
      wait = std::min(wait, std::chrono::ceil<milliseconds>(
                                std::max(delayedAnswers_.front().first - now, Clock::duration{})));
    }
    fds.clear();
    for (const Stream& stream : streams_) {
      if (!stream.open) {
        continue;
      }
      const auto wantWrite = stream.fd == input_ && !pending_.empty();
      fds.push_back({stream.fd, static_cast<short>(POLLIN | (wantWrite ? POLLOUT : 0)), 0});
    }
    if (fds.empty()) {
      ::poll(nullptr, 0, static_cast<int>(wait.count()));
      continue;
    }
    if (::poll(fds.data(), fds.size(), static_cast<int>(wait.count())) < 0) {
      if (errno == EINTR) {
        continue;
      }
      Fail("poll");
    }
    for (const pollfd& polled : fds) {
      if (polled.revents == 0) {
        continue;
      }
      for (Stream& stream : streams_) {
        if (stream.fd != polled.fd || !stream.open) {
          continue;
        }
        if ((polled.revents & POLLOUT) != 0) {
          Flush();
        }
        if ((polled.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
          ReadFrom(stream);
        }
      }
    }
  }
  Reap(true);
}

void Finish(const Loop& loop, int& exitCode, int& termSignal) {
  if (WIFEXITED(loop.status) && !loop.timedOut) {
    exitCode = WEXITSTATUS(loop.status);
  }
  if (WIFSIGNALED(loop.status)) {
    termSignal = WTERMSIG(loop.status);
  }
}

void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string TrimRight(std::string text) {
  const size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

// The terminal the program draws on.
class Emulator {
 public:
  Emulator(int rows, int cols, std::function<void(std::string)> answers)
      : rows_(rows),
        cols_(cols),
        answers_(std::move(answers)),
        vt_(vterm_new(rows, cols), &vterm_free) {
    if (!vt_) {
      throw std::runtime_error("harness: vterm_new failed");
    }
    vterm_set_utf8(vt_.get(), 1);
    vterm_output_set_callback(vt_.get(), &Emulator::OnOutput, this);
    screen_ = vterm_obtain_screen(vt_.get());
    state_ = vterm_obtain_state(vt_.get());
    vterm_screen_set_callbacks(screen_, &kCallbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
  }

  void Feed(const char* bytes, size_t size) { vterm_input_write(vt_.get(), bytes, size); }

  void Resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    vterm_set_size(vt_.get(), rows, cols);
  }

  [[nodiscard]] Cell CellAt(int row, int col) const {
    VTermScreenCell raw{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &raw);
    Cell cell;
    if (raw.chars[0] == static_cast<uint32_t>(-1)) {
      cell.text.clear();  // the right half of a double-width glyph
    } else if (raw.chars[0] == 0) {
      cell.text = " ";
    } else {
      for (size_t i = 0; i < VTERM_MAX_CHARS_PER_CELL && raw.chars[i] != 0; ++i) {
        AppendUtf8(cell.text, raw.chars[i]);
      }
    }
    cell.fg = VTERM_COLOR_IS_DEFAULT_FG(&raw.fg) ? -1 : PaletteIndex(raw.fg);
    cell.bg = VTERM_COLOR_IS_DEFAULT_BG(&raw.bg) ? -1 : PaletteIndex(raw.bg);
    cell.bold = raw.attrs.bold != 0;
    cell.blink = raw.attrs.blink != 0;
    cell.underline = raw.attrs.underline != 0;
    cell.reverse = raw.attrs.reverse != 0;
    return cell;
  }

  [[nodiscard]] std::vector<std::vector<Cell>> Screen() const {
    std::vector<std::vector<Cell>> screen(static_cast<size_t>(rows_));
    for (int row = 0; row < rows_; ++row) {
      for (int col = 0; col < cols_; ++col) {
        screen[row].push_back(CellAt(row, col));
      }
    }
    return screen;
  }

  [[nodiscard]] std::string Text() const {
    std::string text;
    for (int row = 0; row < rows_; ++row) {
      if (row > 0) {
        text += '\n';
      }
      std::string line;
      for (int col = 0; col < cols_; ++col) {
        line += CellAt(row, col).text;
      }
      text += TrimRight(std::move(line));
    }
    return text;
  }

  [[nodiscard]] VTermPos Cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(state_, &pos);
    return pos;
  }
  [[nodiscard]] bool CursorVisible() const { return cursorVisible_; }

 private:
  [[nodiscard]] int PaletteIndex(const VTermColor& colour) const {
    if (VTERM_COLOR_IS_INDEXED(&colour)) {
      return colour.indexed.idx;
    }
    for (int index = 0; index < 256; ++index) {
      VTermColor entry{};
      vterm_state_get_palette_color(state_, index, &entry);
      vterm_state_convert_color_to_rgb(state_, &entry);
      if (entry.rgb.red == colour.rgb.red && entry.rgb.green == colour.rgb.green &&
          entry.rgb.blue == colour.rgb.blue) {
        return index;
      }
    }
    return kDirectColour;
  }

  static void OnOutput(const char* bytes, size_t size, void* user) {
    auto* self = static_cast<Emulator*>(user);
    if (self->answers_) {
      self->answers_(std::string(bytes, size));  // libvterm hands over each answer whole
    }
  }
  static int OnTermProp(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE) {
      static_cast<Emulator*>(user)->cursorVisible_ = value->boolean != 0;
    }
    return 1;  // accepted: libvterm only applies a property (e.g. the alternate screen) then
  }
  static constexpr VTermScreenCallbacks kCallbacks = {
      nullptr, nullptr, nullptr, &Emulator::OnTermProp, nullptr, nullptr, nullptr, nullptr};

  int rows_;
  int cols_;
  std::function<void(std::string)> answers_;
  std::unique_ptr<VTerm, decltype(&vterm_free)> vt_;
  VTermScreen* screen_ = nullptr;
  VTermState* state_ = nullptr;
  bool cursorVisible_ = true;
};

// The scroll region (DECSTBM) the bytes leave in force on a screen of `rows` lines.
std::pair<int, int> ScrollRegion(const std::string& bytes, int rows) {
  int top = 1;
  int bottom = 0;
  const size_t size = bytes.size();
  for (size_t i = 0; i + 1 < size; ++i) {
    if (bytes[i] != '\x1b') {
      continue;
    }
    if (bytes[i + 1] == 'c') {  // full reset
      top = 1;
      bottom = 0;
      continue;
    }
    if (bytes[i + 1] != '[') {
      continue;
    }
    std::vector<long> params(1, 0);
    size_t j = i + 2;
    for (; j < size && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';'); ++j) {
      if (bytes[j] == ';') {
        params.push_back(0);
      } else if (params.back() < 100000) {
        params.back() = params.back() * 10 + (bytes[j] - '0');
      }
    }
    if (j + 1 < size && bytes[j] == '!' && bytes[j + 1] == 'p') {  // soft reset
      top = 1;
      bottom = 0;
    }
    if (j >= size || bytes[j] != 'r') {
      continue;
    }
    const long first = params[0] == 0 ? 1 : params[0];
    long last = params.size() < 2 || params[1] == 0 ? rows : params[1];
    if (last > rows) {
      last = rows;
    }
    if (first >= last) {
      continue;  // ignored by the terminal
    }
    top = static_cast<int>(first);
    bottom = last == rows ? 0 : static_cast<int>(last);
  }
  return {top, bottom};
}

}  // namespace

std::string TerminalResult::Line(int row) const {
  if (row < 1 || row > static_cast<int>(screen.size())) {
    throw std::out_of_range("harness: no line " + std::to_string(row));
  }
  std::string line;
  for (const Cell& cell : screen[row - 1]) {
    line += cell.text;
  }
  return TrimRight(std::move(line));
}

const Cell& TerminalResult::At(int row, int col) const {
  if (row < 1 || row > static_cast<int>(screen.size()) || col < 1 ||
      col > static_cast<int>(screen[row - 1].size())) {
    throw std::out_of_range("harness: no cell " + std::to_string(row) + "," + std::to_string(col));
  }
  return screen[row - 1][col - 1];
}

std::string TerminalResult::Text() const {
  std::string text;
  for (size_t row = 1; row <= screen.size(); ++row) {
    if (row > 1) {
      text += '\n';
    }
    text += Line(static_cast<int>(row));
  }
  return text;
}

TerminalResult RunOnTerminal(const TerminalRun& run) {
  if (run.rows < 1 || run.cols < 1) {
    throw std::invalid_argument("harness: bad terminal size");
  }
  std::optional<FaketimeShare> share;
  if (!run.date.empty()) share.emplace();
  const std::vector<std::string> env = BuildEnvironment(run, run.term, share);
  Pty pty = OpenPty(run.rows, run.cols);
  Fd devNull;
  if (!run.stdinIsTerminal) {
    devNull = OpenDevNull(O_RDONLY);
  }
  const int slave = pty.slave.get();
  const pid_t pid = Spawn(run, env,
                          Wiring{run.stdinIsTerminal ? slave : devNull.get(), slave, slave, slave,
                                 run.stdinNonBlocking});
  pty.slave.Close();
  devNull.Close();
  const int master = pty.master.get();
  SetNonBlocking(master);

  TerminalResult result;
  Loop loop(pid, run, run.actions);
  std::function<void(std::string)> answers;
  if (run.answerQueries) {
    answers = [&loop, &run](std::string bytes) {
      static const std::regex kPositionAnswer("\x1b\\[[0-9]+;[0-9]+R");
      static const std::regex kAttributesAnswer("\x1b\\[\\?[0-9;]*c");
      if ((!run.answers.position && std::regex_match(bytes, kPositionAnswer)) ||
          (!run.answers.attributes && std::regex_match(bytes, kAttributesAnswer))) {
        return;
      }
      loop.Answer(std::move(bytes), milliseconds(run.answers.delayMs),
                  milliseconds(run.answers.byteGapMs));
    };
  }
  Emulator emulator(run.rows, run.cols, std::move(answers));
  loop.AddStream(master, [&](const char* bytes, size_t size) {
    result.bytes.append(bytes, size);
    emulator.Feed(bytes, size);
  });
  loop.SetInput(master);
  loop.SetShows(
      [&](const std::string& text) { return emulator.Text().find(text) != std::string::npos; });
  int rows = run.rows;
  loop.SetResize([&](int newRows, int newCols) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(newRows);
    size.ws_col = static_cast<unsigned short>(newCols);
    emulator.Resize(newRows, newCols);
    rows = newRows;
    if (::ioctl(master, TIOCSWINSZ, &size) != 0) {
      Fail("TIOCSWINSZ");
    }
  });
  loop.SetHangUp([&pty] { pty.master.Close(); });
  loop.Run();
  emulator.Feed(run.afterRun.data(), run.afterRun.size());

  Finish(loop, result.exitCode, result.termSignal);
  result.timedOut = loop.timedOut;
  result.actionsDone = loop.actionsDone;
  result.screen = emulator.Screen();
  const VTermPos cursor = emulator.Cursor();
  result.cursorRow = cursor.row + 1;
  result.cursorCol = cursor.col + 1;
  result.cursorVisible = emulator.CursorVisible();
  std::tie(result.scrollTop, result.scrollBottom) = ScrollRegion(result.bytes, rows);
  termios modes{};
  if (pty.master.get() >= 0 && ::tcgetattr(master, &modes) == 0) {
    result.echoOn = (modes.c_lflag & ECHO) != 0;
    result.canonicalOn = (modes.c_lflag & ICANON) != 0;
  }
  return result;
}

RedirectedResult RunRedirected(const RedirectedRun& run) {
  std::optional<FaketimeShare> share;
  if (!run.date.empty()) share.emplace();
  const std::vector<std::string> env = BuildEnvironment(run, "xterm-256color", share);
  std::optional<Pty> pty;
  Fd devNull;
  if (run.stdinIsTerminal) {
    pty = OpenPty(25, 80);
  } else {
    devNull = OpenDevNull(O_RDONLY);
  }
  Pipe out = MakePipe();
  Pipe err = MakePipe();
  if (run.closeStdout) {
    out.read.Close();
    out.write.Close();
    // The date-faking library opens a file of its own as the program starts, which would take
    // a free descriptor 1 and swallow the program's output: there, 1 is left unwritable
    // instead, so that writes fail with EBADF just as on a closed descriptor.
    if (!run.date.empty()) {
      out.write = OpenDevNull(O_RDONLY);
    }
  }
  const int slave = pty ? pty->slave.get() : -1;
  const pid_t pid =
      Spawn(run, env, Wiring{pty ? slave : devNull.get(), out.write.get(), err.write.get(), slave});
  if (pty) {
    pty->slave.Close();
  }
  devNull.Close();
  out.write.Close();
  err.write.Close();

  RedirectedResult result;
  Loop loop(pid, run, run.actions);
  if (!run.closeStdout) {
    SetNonBlocking(out.read.get());
    loop.AddStream(out.read.get(),
                   [&](const char* bytes, size_t size) { result.bytes.append(bytes, size); });
  }
  SetNonBlocking(err.read.get());
  loop.AddStream(err.read.get(),
                 [&](const char* bytes, size_t size) { result.errBytes.append(bytes, size); });
  if (pty) {
    SetNonBlocking(pty->master.get());
    loop.AddStream(pty->master.get(), [](const char*, size_t) {});  // echo and /dev/tty output
    loop.SetInput(pty->master.get());
  }
  loop.SetShows(
      [&](const std::string& text) { return result.bytes.find(text) != std::string::npos; });
  loop.Run();

  Finish(loop, result.exitCode, result.termSignal);
  result.timedOut = loop.timedOut;
  result.actionsDone = loop.actionsDone;
  return result;
}

}  // namespace harness
