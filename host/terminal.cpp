// The user's terminal: its size, raw mode, the key wait, the restore routine and the
// handling of job-control stops.
#include "host/terminal.h"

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

#include "host/terminal_key.h"
#include "host/writer.h"

namespace quelb {
namespace {

// The bytes that put the terminal back. When `withHeight`, the terminal's height goes
// between head and tail, so that the scroll region reset covers the screen as it is then.
struct RestoreBytes {
  std::string head;
  std::string tail;
  bool withHeight = false;
  int knownHeight = 0;
};

// What RestoreTerminal and the stop handlers need, kept where a signal handler can reach it
// without allocating. The bytes are swapped in whole through one pointer, so that a handler
// sees either the old bytes or the new ones, never a mixture.
struct RestoreState {
  std::atomic<const RestoreBytes*> bytes{nullptr};
  int rawFd = -1;
  termios savedMode = {};
  RawMode rawKind = RawMode::kForKey;
  volatile sig_atomic_t rawModeWanted = 0;  // the program is in a raw-mode section
  volatile sig_atomic_t rawModeOn = 0;      // and the terminal is in raw mode now
};
static_assert(std::atomic<const RestoreBytes*>::is_always_lock_free);
RestoreState restore;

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
void WriteRestoreBytes() {
  const RestoreBytes* bytes = restore.bytes.load();
  if (bytes == nullptr) return;
  // Nothing can be done here about a write that fails.
  WriteAll(STDOUT_FILENO, bytes->head);
  if (bytes->withHeight) {
    int height = ReadTerminalSize(STDOUT_FILENO).height;
    if (height <= 0) height = bytes->knownHeight;
    char digits[12];
    char* end = digits + sizeof digits;
    char* at = end;
    do {
      *--at = static_cast<char>('0' + height % 10);
      height /= 10;
    } while (height > 0 && at > digits);
    WriteAll(STDOUT_FILENO, std::string_view(at, static_cast<size_t>(end - at)));
  }
  WriteAll(STDOUT_FILENO, bytes->tail);
}

// A stop: the terminal put back, its mode too, while the raw-mode section stays wanted. In
// the background the terminal is another job's, and is left alone.
void SuspendTerminal() {
  if (!InForeground(STDOUT_FILENO)) return;
  TakeInAnswers();
  WriteRestoreBytes();
  if (restore.rawModeOn != 0) {
    tcsetattr(restore.rawFd, TCSADRAIN, &restore.savedMode);
    restore.rawModeOn = 0;
  }
}

// Going on: raw mode again where the program wants it, from the mode the terminal has now
// (the user may have changed it meanwhile), and the console told to set up the rest.
void ResumeTerminal() {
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
  sigemptyset(&action.sa_mask);
  // A second stop waits until the first has been carried out.
  for (const int stop : {SIGTSTP, SIGTTIN, SIGTTOU}) sigaddset(&action.sa_mask, stop);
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
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);  // the program stops here and goes on from here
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

void SetJobHandlers(bool ours) {
  if (!jobControl.active) return;
  for (size_t i = 0; i < kJobSignals.size(); ++i) {
    if (!jobControl.caught[i]) continue;
    struct sigaction action = JobAction(kJobSignals[i]);
    if (!ours) action.sa_handler = SIG_DFL;
    sigaction(kJobSignals[i], &action, nullptr);
  }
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

void SetRestoreBytes(std::string_view bytes) {
  // The handler interrupts this thread, never runs beside it: once the new bytes are in, no
  // handler can still be reading the old ones.
  delete restore.bytes.exchange(new RestoreBytes{.head = std::string(bytes)});
}

void SetRestoreBytes(std::string_view head, std::string_view tail, int knownHeight) {
  delete restore.bytes.exchange(new RestoreBytes{.head = std::string(head),
                                                 .tail = std::string(tail),
                                                 .withHeight = true,
                                                 .knownHeight = knownHeight});
}

void SetAnswerTaker(void (*takeInAnswers)()) { answerTaker.store(takeInAnswers); }

void RestoreTerminal() {
  TakeInAnswers();
  WriteRestoreBytes();
  LeaveRawMode();  // tcsetattr is async-signal-safe
}

void CatchStopSignals() {
  for (size_t i = 0; i < kJobSignals.size(); ++i) {
    struct sigaction previous {};
    sigaction(kJobSignals[i], nullptr, &previous);
    jobControl.caught[i] = previous.sa_handler != SIG_IGN;
  }
  jobControl.active = true;
  SetJobHandlers(true);
}

void LendStopSignals() { SetJobHandlers(false); }
void TakeBackStopSignals() { SetJobHandlers(true); }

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

bool InForeground(int fd) { return tcgetpgrp(fd) == getpgrp(); }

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
