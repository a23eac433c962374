// The user's terminal: its size, raw mode, the cursor query, the key wait and the restore
// routine.
#include "host/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>

#include "host/writer.h"

namespace quelb {
namespace {

// What RestoreTerminal needs, kept where a signal handler can reach it without allocating.
// The bytes are swapped in whole through one pointer, so that a handler sees either the old
// bytes or the new ones, never a mixture.
struct RestoreState {
  std::atomic<const std::string*> bytes{nullptr};
  int rawFd = -1;
  termios savedMode = {};
  volatile sig_atomic_t rawModeOn = 0;
};
static_assert(std::atomic<const std::string*>::is_always_lock_free);
RestoreState restore;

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
  delete restore.bytes.exchange(new std::string(bytes));
}

void RestoreTerminal() {
  const std::string* bytes = restore.bytes.load();
  // Nothing can be done here about a write that fails.
  if (bytes != nullptr) WriteAll(STDOUT_FILENO, *bytes);
  LeaveRawMode();  // tcsetattr is async-signal-safe
}

bool EnterRawMode(int fd, RawMode rawMode) {
  termios mode{};
  if (tcgetattr(fd, &mode) != 0) return false;
  restore.rawFd = fd;
  restore.savedMode = mode;
  restore.rawModeOn = 1;
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  const bool forKey = rawMode == RawMode::kForKey;
  if (forKey) {
    mode.c_lflag &= ~static_cast<tcflag_t>(ISIG | IEXTEN);
    mode.c_iflag &= ~static_cast<tcflag_t>(IXON);
  }
  mode.c_cc[VMIN] = forKey ? 1 : 0;
  mode.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSANOW, &mode) == 0) return true;
  restore.rawModeOn = 0;
  return false;
}

void LeaveRawMode() {
  if (restore.rawModeOn == 0) return;
  tcsetattr(restore.rawFd, TCSADRAIN, &restore.savedMode);
  restore.rawModeOn = 0;
}

bool InForeground(int fd) { return tcgetpgrp(fd) == getpgrp(); }

void AwaitKey(int pauseMilliseconds) {
  if (!EnterRawMode(STDIN_FILENO, RawMode::kForKey)) return;
  const timespec pause = {.tv_sec = pauseMilliseconds / 1000,
                          .tv_nsec = (pauseMilliseconds % 1000) * 1000000L};
  nanosleep(&pause, nullptr);
  tcflush(STDIN_FILENO, TCIFLUSH);
  char buffer[64];
  ssize_t got = 0;
  do {
    got = read(STDIN_FILENO, buffer, 1);
  } while (got < 0 && errno == EINTR);
  // The rest of a key that sends several bytes (an arrow key, a UTF-8 character) follows
  // at once; read it too so that it does not reach the shell.
  while (got > 0) got = ReadWithin(STDIN_FILENO, buffer, sizeof buffer, 30);
  LeaveRawMode();
}

}  // namespace quelb