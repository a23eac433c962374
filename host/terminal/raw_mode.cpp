// Raw mode through termios, its section kept where a signal handler can reach it.
#include "host/terminal/raw_mode.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <iterator>

namespace quelb {
namespace {

// The raw-mode section, written by the main program and by the stop handlers, which run on
// its thread and never beside it.
struct RawModeSection {
  int fd = -1;
  termios savedMode = {};
  RawMode kind = RawMode::kForKey;
  volatile sig_atomic_t wanted = 0;  // the program is in a raw-mode section
  volatile sig_atomic_t on = 0;      // and the terminal is in raw mode now
};
RawModeSection section;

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

bool SameMode(const termios& one, const termios& other) {
  return one.c_iflag == other.c_iflag && one.c_oflag == other.c_oflag &&
         one.c_cflag == other.c_cflag && one.c_lflag == other.c_lflag &&
         std::equal(std::begin(one.c_cc), std::end(one.c_cc), std::begin(other.c_cc));
}

}  // namespace

bool EnterRawMode(int fd, RawMode rawMode) {
  if (section.wanted != 0) return false;
  termios mode{};
  if (tcgetattr(fd, &mode) != 0) return false;
  section.fd = fd;
  section.savedMode = mode;
  section.kind = rawMode;
  section.on = 1;
  section.wanted = 1;
  const termios raw = RawModeOf(mode, rawMode);
  if (tcsetattr(fd, TCSANOW, &raw) == 0) return true;
  section.wanted = 0;
  section.on = 0;
  return false;
}

void LeaveRawMode() {
  section.wanted = 0;
  SuspendRawMode();
}

void SuspendRawMode() {
  if (section.on == 0) return;
  tcsetattr(section.fd, TCSANOW, &section.savedMode);
  section.on = 0;
}

// Whatever stopped the program: a stop no handler saw (SIGSTOP) leaves `on` set, while the
// shell may have put its own mode back meanwhile, so the mode is set from what the section
// wants, never from what the stop left behind.
void ResumeRawMode() {
  if (section.wanted == 0 || !InForeground(section.fd)) return;
  termios mode{};
  if (tcgetattr(section.fd, &mode) != 0) return;
  // The terminal still in the raw mode the section set keeps the mode to give back; any other
  // mode is the user's or the shell's, given back at the end.
  if (!SameMode(mode, RawModeOf(section.savedMode, section.kind))) section.savedMode = mode;
  section.on = 1;
  const termios raw = RawModeOf(section.savedMode, section.kind);
  if (tcsetattr(section.fd, TCSANOW, &raw) != 0) section.on = 0;
}

bool RawModeHolds(int fd) {
  if (section.on == 0) return false;
  // A session has one controlling terminal, and /dev/tty tells no device of its own: two
  // descriptors of the same session's terminal are the same terminal.
  const pid_t session = tcgetsid(fd);
  return session >= 0 && tcgetsid(section.fd) == session;
}

// Every refusal is checked before the byte is fetched, so asking with no byte at all tells
// without putting anything in: EFAULT means the refusals were passed.
bool CanGiveBack(int fd) { return ioctl(fd, TIOCSTI, nullptr) != 0 && errno == EFAULT; }

void GiveBack(int fd, std::string_view bytes) {
  termios mode{};
  if (tcgetattr(fd, &mode) == 0) {
    mode.c_lflag &= ~static_cast<tcflag_t>(ISIG | IEXTEN | ECHO);
    mode.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
    tcsetattr(fd, TCSANOW, &mode);
  }
  for (const char& byte : bytes) ioctl(fd, TIOCSTI, &byte);
}

bool InForeground(int fd) {
  // Job control reaches only the controlling terminal: on any other terminal, and without one
  // at all, nothing stops the program for using it.
  const pid_t group = tcgetpgrp(fd);
  return group < 0 ? errno == ENOTTY : group == getpgrp();
}

}  // namespace quelb
