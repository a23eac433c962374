// The user's terminal: its size, raw mode, the key wait, the restore routine and the
// handling of job-control stops.
#include "host/terminal/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>

#include "host/system/writer.h"
#include "host/terminal/terminal_key.h"

namespace quelb {
namespace {

// Bytes a handler sends. When `withHeight`, a number goes between head and tail: the
// terminal's height at the moment they are sent, plus `heightOffset`, so that a scroll region
// covers the screen as it is then.
struct HandlerBytes {
  std::string head;
  std::string tail;
  bool withHeight = false;
  int heightOffset = 0;
  int knownHeight = 0;
};

// What RestoreTerminal and the stop handlers need, kept where a signal handler can reach it
// without allocating. The bytes are swapped in whole through one pointer, so that a handler
// sees either the old bytes or the new ones, never a mixture.
struct RestoreState {
  std::atomic<const HandlerBytes*> bytes{nullptr};
  std::atomic<const HandlerBytes*> continueBytes{nullptr};
  int rawFd = -1;
  termios savedMode = {};
  RawMode rawKind = RawMode::kForKey;
  volatile sig_atomic_t rawModeWanted = 0;  // the program is in a raw-mode section
  volatile sig_atomic_t rawModeOn = 0;      // and the terminal is in raw mode now
  // The terminal is as the restore bytes leave it, and the program has set nothing up since:
  // after a stop put it back, and while it is lent.
  volatile sig_atomic_t putBack = 0;
};
static_assert(std::atomic<const HandlerBytes*>::is_always_lock_free);
RestoreState restore;

void Keep(std::atomic<const HandlerBytes*>& kept, HandlerBytes bytes) {
  // The handler interrupts this thread, never runs beside it: once the new bytes are in, no
  // handler can still be reading the old ones.
  delete kept.exchange(new HandlerBytes(std::move(bytes)));
}

std::atomic<void (*)()> answerTaker{nullptr};
static_assert(std::atomic<void (*)()>::is_always_lock_free);

void TakeInAnswers() {
  void (*const takeIn)() = answerTaker.load();
  if (takeIn != nullptr) takeIn();
}

std::atomic<int> continued{0};
static_assert(std::atomic<int>::is_always_lock_free);

// How long the rest of a key that sends several bytes may take to follow its first byte, and
// the longest key kept whole.
constexpr int kRestOfKeyMilliseconds = 30;
constexpr size_t kLongestKey = 64;

constexpr std::array<int, 4> kJobSignals = {SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT};

// Which of kJobSignals the program catches: set by the main program only, before any of them
// is caught, and read by the handlers.
struct JobControl {
  bool active = false;
  std::array<bool, kJobSignals.size()> caught = {};
};
JobControl jobControl;

termios RawModeOf(termios mode, RawMode rawMode) {
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  const bool forKey = rawMode == RawMode::kForKey;
  if (forKey) {
    mode.c_lflag &= ~static_cast<tcflag_t>(ISIG | IEXTEN);
    mode.c_iflag &= ~static_cast<tcflag_t>(IXON);
  }
  mode.c_cc[VMIN] = forKey ? 1 : 0;
  mode.c_cc[VTIME] = 0;
  return mode;
}

// Async-signal-safe: writes, an ioctl and the digits formatted by hand.
void WriteHandlerBytes(const HandlerBytes* bytes) {
  if (bytes == nullptr) return;
  // Nothing can be done here about a write that fails.
  WriteAll(STDOUT_FILENO, bytes->head);
  if (bytes->withHeight) {
    int height = ReadTerminalSize(STDOUT_FILENO).height;
    if (height <= 0) height = bytes->knownHeight;
    int number = std::max(height + bytes->heightOffset, 0);
    char digits[12];
    char* end = digits + sizeof digits;
    char* at = end;
    do {
      *--at = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number > 0 && at > digits);
    WriteAll(STDOUT_FILENO, std::string_view(at, static_cast<size_t>(end - at)));
  }
  WriteAll(STDOUT_FILENO, bytes->tail);
}

// A stop: whatever the program set up on the terminal put back, also in the background,
// where the terminal is another job's; there its mode and its input are left alone. The
// raw-mode section stays wanted.
void SuspendTerminal() {
  const bool foreground = InForeground(STDOUT_FILENO);
  if (foreground) TakeInAnswers();
  if (restore.putBack == 0) {
    WriteHandlerBytes(restore.bytes.load());
    restore.putBack = 1;
  }
  if (foreground && restore.rawModeOn != 0) {
    tcsetattr(restore.rawFd, TCSADRAIN, &restore.savedMode);
    restore.rawModeOn = 0;
  }
}

// Going on in the foreground: what the stop put back set up again before anything more
// reaches the terminal, raw mode again where the program wants it, from the mode the terminal
// has now (the user may have changed it meanwhile), and the console told to set up the rest.
// In the background nothing is set up: the continue that brings the program to the
// foreground does it.
void ResumeTerminal() {
  if (!InForeground(STDOUT_FILENO)) return;
  if (restore.putBack != 0) {
    WriteHandlerBytes(restore.continueBytes.load());
    restore.putBack = 0;
  }
  continued.store(1);
  if (restore.rawModeWanted == 0 || restore.rawModeOn != 0 || !InForeground(restore.rawFd)) {
    return;
  }
  termios mode{};
  if (tcgetattr(restore.rawFd, &mode) != 0) return;
  restore.savedMode = mode;
  restore.rawModeOn = 1;
  const termios raw = RawModeOf(mode, restore.rawKind);
  if (tcsetattr(restore.rawFd, TCSANOW, &raw) != 0) restore.rawModeOn = 0;
}

void StopBySignal(int signal);
void ContinueBySignal(int signal);

struct sigaction JobAction(int signal) {
  struct sigaction action {};
  action.sa_handler = signal == SIGCONT ? ContinueBySignal : StopBySignal;
  // A second stop waits until the first has been carried out, and the continue's handler
  // until the stop's has set the terminal up again.
  action.sa_mask = JobSignalSet();
  action.sa_flags = SA_RESTART;
  return action;
}

// Puts the terminal back, stops for real by the default handling of the same signal, and,
// once the program goes on, takes the signal back and sets raw mode again. Everything the
// console must redraw waits for its next safe point (TakeContinued): its picture of the
// screen cannot be changed from a handler. The set-up is done here as well as on SIGCONT,
// because a stop in an orphaned process group is never carried out and no SIGCONT follows.
void StopBySignal(int signal) {
  const int savedErrno = errno;
  SuspendTerminal();
  RaiseByDefault(signal);  // the program stops here and goes on from here
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_BLOCK, &only, nullptr);
  const struct sigaction ours = JobAction(signal);
  sigaction(signal, &ours, nullptr);
  ResumeTerminal();
  errno = savedErrno;
}

void ContinueBySignal(int /*signal*/) {
  const int savedErrno = errno;
  ResumeTerminal();
  errno = savedErrno;
}

enum class Handlers { kOurs, kDefault };

// Changes who handles the job signals, with `change` (what the terminal gets at that point)
// done first and no stop between the two: one that comes meanwhile is carried out after.
void SetJobHandlers(Handlers handlers, const std::function<void()>& change) {
  const sigset_t signals = JobSignalSet();
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &signals, &previous);
  if (change) change();
  restore.putBack = handlers == Handlers::kDefault ? 1 : 0;
  for (size_t i = 0; jobControl.active && i < kJobSignals.size(); ++i) {
    if (!jobControl.caught[i]) continue;
    struct sigaction action = JobAction(kJobSignals[i]);
    if (handlers == Handlers::kDefault) action.sa_handler = SIG_DFL;
    sigaction(kJobSignals[i], &action, nullptr);
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace

// Reads what the terminal sends within `milliseconds`; 0 when nothing came in time.
ssize_t ReadWithin(int fd, char* buffer, size_t size, int milliseconds) {
  pollfd ready = {.fd = fd, .events = POLLIN, .revents = 0};
  if (poll(&ready, 1, milliseconds) <= 0) return 0;
  const ssize_t got = read(fd, buffer, size);
  return got < 0 ? 0 : got;
}

TerminalSize ReadTerminalSize(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_col, size.ws_row};
}

void SetRestoreBytes(std::string_view bytes) { Keep(restore.bytes, {.head = std::string(bytes)}); }

void SetRestoreBytes(std::string_view head, std::string_view tail, int knownHeight) {
  Keep(restore.bytes, {.head = std::string(head),
                       .tail = std::string(tail),
                       .withHeight = true,
                       .knownHeight = knownHeight});
}

void SetContinueBytes(std::string_view bytes) {
  Keep(restore.continueBytes, {.head = std::string(bytes)});
}

void SetContinueBytes(std::string_view head, std::string_view tail, int knownHeight) {
  Keep(restore.continueBytes, {.head = std::string(head),
                               .tail = std::string(tail),
                               .withHeight = true,
                               .heightOffset = -1,
                               .knownHeight = knownHeight});
}

void SetAnswerTaker(void (*takeInAnswers)()) { answerTaker.store(takeInAnswers); }

void RestoreTerminal() {
  TakeInAnswers();
  WriteHandlerBytes(restore.bytes.load());
  LeaveRawMode();  // tcsetattr is async-signal-safe
}

void RaiseByDefault(int signal) {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
}

sigset_t JobSignalSet() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : kJobSignals) sigaddset(&signals, signal);
  return signals;
}

void CatchStopSignals() {
  for (size_t i = 0; i < kJobSignals.size(); ++i) {
    struct sigaction previous {};
    sigaction(kJobSignals[i], nullptr, &previous);
    jobControl.caught[i] = previous.sa_handler != SIG_IGN;
  }
  jobControl.active = true;
  SetJobHandlers(Handlers::kOurs, {});
}

void LendStopSignals(const std::function<void()>& handOver) {
  SetJobHandlers(Handlers::kDefault, handOver);
}
void TakeBackStopSignals() { SetJobHandlers(Handlers::kOurs, {}); }

bool TakeContinued() { return continued.exchange(0) != 0; }

bool EnterRawMode(int fd, RawMode rawMode) {
  termios mode{};
  if (tcgetattr(fd, &mode) != 0) return false;
  restore.rawFd = fd;
  restore.savedMode = mode;
  restore.rawKind = rawMode;
  restore.rawModeOn = 1;
  restore.rawModeWanted = 1;
  const termios raw = RawModeOf(mode, rawMode);
  if (tcsetattr(fd, TCSANOW, &raw) == 0) return true;
  restore.rawModeWanted = 0;
  restore.rawModeOn = 0;
  return false;
}

void LeaveRawMode() {
  restore.rawModeWanted = 0;
  if (restore.rawModeOn == 0) return;
  tcsetattr(restore.rawFd, TCSADRAIN, &restore.savedMode);
  restore.rawModeOn = 0;
}

bool InForeground(int fd) {
  // Job control reaches only the controlling terminal: on any other terminal, and without one
  // at all, nothing stops the program for using it.
  const pid_t group = tcgetpgrp(fd);
  return group < 0 ? errno == ENOTTY : group == getpgrp();
}

void AwaitKey(int pauseMilliseconds, const std::function<void()>& afterSignal) {
  if (!EnterRawMode(STDIN_FILENO, RawMode::kForKey)) return;
  const auto interrupted = [&afterSignal] {
    if (afterSignal) afterSignal();
  };
  timespec pause = {.tv_sec = pauseMilliseconds / 1000,
                    .tv_nsec = (pauseMilliseconds % 1000) * 1000000L};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) interrupted();
  tcflush(STDIN_FILENO, TCIFLUSH);
  char key[kLongestKey];
  size_t length = 0;
  // poll waits for the key whether or not another program left standard input non-blocking.
  for (;;) {
    pollfd ready = {.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
    if (poll(&ready, 1, -1) < 0) {
      if (errno != EINTR) break;
      interrupted();
      continue;
    }
    const ssize_t got = read(STDIN_FILENO, key, 1);
    if (got > 0) length = 1;
    if (got >= 0) break;  // a key, or the end of a terminal that has gone
    if (errno == EINTR) {
      interrupted();
    } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
      break;
    }
  }
  // The rest of a key that sends several bytes (an arrow key, a UTF-8 character) follows at
  // once. It is read a byte at a time up to the key's end, so that every byte after it, a
  // paste or keys typed ahead, stays for the shell.
  while (length > 0 && length < sizeof key &&
         KeyBytesOf(std::string_view(key, length)) == KeyBytes::kMore &&
         ReadWithin(STDIN_FILENO, key + length, 1, kRestOfKeyMilliseconds) > 0) {
    ++length;
  }
  LeaveRawMode();
}

}  // namespace quelb
