// The user's terminal: terminfo look-up, raw mode, the cursor query and the restore routine.
#include "host/terminal.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace quelb {
namespace {

// What RestoreTerminal needs, kept where a signal handler can reach it without allocating.
struct RestoreState {
  char bytes[160] = {};
  size_t length = 0;
  int rawFd = -1;
  termios savedMode = {};
  volatile sig_atomic_t rawModeOn = 0;
};
RestoreState restore;

constexpr int kCursorQueryMilliseconds = 500;

// The standard sequences, for a TERM that terminfo does not know, or a system without
// terminfo's library.
constexpr TerminalSequences kStandardSequences = {
    .addressable = true,
    .wrapsAtOnce = false,
    .colours = 8,
    .clear = "\033[H\033[2J",
    .cursorAddress = "\033[%i%p1%d;%p2%dH",
    .scrollRegion = "\033[%i%p1%d;%p2%dr",
    .saveCursor = "\0337",
    .restoreCursor = "\0338",
    .hideCursor = "\033[?25l",
    .showCursor = "\033[?25h",
    .plain = "\033[m",
    .foreground = "\033[3%p1%dm",
    .background = "\033[4%p1%dm",
    .bold = "\033[1m",
    .blink = "\033[5m",
    .underline = "\033[4m",
    .ring = "\a",
    .clearToEnd = "\033[K",
    .deleteLine = "\033[M",
    .insertLine = "\033[L",
    .cursorQuery = "\033[6n",
};

// terminfo's low-level interface. It is loaded only when output is a terminal, so that a
// redirected run, the common case in scripts, does not pay for loading it.
struct Terminfo {
  int (*setupterm)(const char*, int, int*) = nullptr;
  char* (*tigetstr)(const char*) = nullptr;
  int (*tigetnum)(const char*) = nullptr;
  int (*tigetflag)(const char*) = nullptr;
  char* (*tiparm)(const char*, ...) = nullptr;
};
Terminfo terminfo;

template <typename Function>
bool Bind(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));  // NOLINT
  return function != nullptr;
}

bool LoadTerminfo() {
  for (const char* name : {"libtinfo.so.6", "libncursesw.so.6", "libncurses.so.6"}) {
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) continue;
    if (Bind(library, "setupterm", terminfo.setupterm) &&
        Bind(library, "tigetstr", terminfo.tigetstr) &&
        Bind(library, "tigetnum", terminfo.tigetnum) &&
        Bind(library, "tigetflag", terminfo.tigetflag) &&
        Bind(library, "tiparm", terminfo.tiparm)) {
      return true;
    }
    dlclose(library);
  }
  return false;
}

const char* LookUpString(const char* name) {
  const char* value = terminfo.tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";  // NOLINT
  return value;
}

int LookUpNumber(const char* name) { return std::max(terminfo.tigetnum(name), 0); }

// The parameters of the standard sequences, for a system without terminfo's library: %i
// (count from 1), %p1 or %p2, then %d, which is all that those sequences use.
void AppendStandardFormatted(std::string& out, const char* sequence, int first, int second) {
  int value = 0;
  int base = 0;
  for (const char* at = sequence; *at != '\0'; ++at) {
    if (*at != '%') {
      out += *at;
      continue;
    }
    const char code = *++at;
    if (code == '\0') break;
    if (code == 'i') base = 1;
    if (code == 'p' && at[1] != '\0') value = *++at == '1' ? first : second;
    if (code == 'd') out += std::to_string(value + base);
    if (code == '%') out += '%';
  }
}

// Formats a sequence with up to two parameters by terminfo's own rules; a sequence that
// terminfo cannot format gives nothing.
void AppendFormatted(std::string& out, const char* sequence, int first, int second) {
  if (terminfo.tiparm == nullptr) {
    AppendStandardFormatted(out, sequence, first, second);
    return;
  }
  const char* formatted = terminfo.tiparm(sequence, first, second);
  if (formatted != nullptr) AppendSequence(out, formatted);
}

int64_t MonotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Reads what the terminal sends within `milliseconds`; 0 when nothing came in time.
ssize_t ReadWithin(int fd, char* buffer, size_t size, int milliseconds) {
  pollfd ready = {.fd = fd, .events = POLLIN, .revents = 0};
  if (poll(&ready, 1, milliseconds) <= 0) return 0;
  const ssize_t got = read(fd, buffer, size);
  return got < 0 ? 0 : got;
}

// Asks for the cursor position on a terminal in raw mode and waits for the answer. Keys the
// user typed ahead (for the shell, once the program ends) are in the way: then the terminal
// is not asked, as reading past them would lose them.
std::optional<Position> AwaitCursorReport(int fd, const TerminalSequences& terminal) {
  int pending = 0;
  if (ioctl(fd, FIONREAD, &pending) != 0 || pending > 0) return std::nullopt;
  std::string query;
  AppendSequence(query, terminal.cursorQuery);
  WriteAll(fd, query);
  const int64_t deadline = MonotonicMilliseconds() + kCursorQueryMilliseconds;
  CursorReportParser parser;
  for (int64_t left = kCursorQueryMilliseconds; left > 0;
       left = deadline - MonotonicMilliseconds()) {
    char buffer[64];
    const ssize_t got = ReadWithin(fd, buffer, sizeof buffer, static_cast<int>(left));
    for (ssize_t i = 0; i < got; ++i) {
      if (FeedCursorReport(parser, buffer[i])) return Position{parser.line, parser.column};
    }
  }
  return std::nullopt;
}

}  // namespace

Rendition RenditionOf(int colour, int terminalColours) {
  constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  const bool bright = colour % 16 >= 8;
  const bool sixteen = terminalColours >= 16;
  return {kAnsiOfPc[colour % 8] + (bright && sixteen ? 8 : 0), bright && !sixteen, colour >= 16};
}

TerminalSequences LookUpTerminal() {
  if (!LoadTerminfo()) return kStandardSequences;
  const char* name = getenv("TERM");
  int status = 0;
  if (name == nullptr || *name == '\0' || terminfo.setupterm(name, 1, &status) != 0) {
    return kStandardSequences;
  }
  TerminalSequences terminal;
  terminal.cursorAddress = LookUpString("cup");
  terminal.addressable = *terminal.cursorAddress != '\0';
  terminal.wrapsAtOnce = terminfo.tigetflag("am") > 0 && terminfo.tigetflag("xenl") <= 0;
  terminal.colours = LookUpNumber("colors");
  terminal.width = LookUpNumber("cols");
  terminal.height = LookUpNumber("lines");
  terminal.clear = LookUpString("clear");
  terminal.scrollRegion = LookUpString("csr");
  terminal.saveCursor = LookUpString("sc");
  terminal.restoreCursor = LookUpString("rc");
  terminal.hideCursor = LookUpString("civis");
  terminal.showCursor = LookUpString("cnorm");
  terminal.plain = LookUpString("sgr0");
  terminal.foreground = LookUpString("setaf");
  terminal.background = LookUpString("setab");
  terminal.bold = LookUpString("bold");
  terminal.blink = LookUpString("blink");
  terminal.underline = LookUpString("smul");
  terminal.ring = LookUpString("bel");
  terminal.clearToEnd = LookUpString("el");
  terminal.deleteLine = LookUpString("dl1");
  terminal.insertLine = LookUpString("il1");
  terminal.cursorQuery = LookUpString("u7");
  if (*terminal.cursorQuery == '\0') terminal.cursorQuery = kStandardSequences.cursorQuery;
  return terminal;
}

void ReadTerminalSize(int& width, int& height) {
  winsize size{};
  width = 0;
  height = 0;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
    width = size.ws_col;
    height = size.ws_row;
  }
}

void AppendSequence(std::string& out, const char* sequence) {
  for (const char* at = sequence; *at != '\0'; ++at) {
    if (at[0] == '$' && at[1] == '<') {
      const char* end = std::strchr(at, '>');
      if (end != nullptr) {
        at = end;
        continue;
      }
    }
    out += *at;
  }
}

void AppendMoveTo(std::string& out, const TerminalSequences& terminal, int line, int column) {
  AppendFormatted(out, terminal.cursorAddress, line - 1, column - 1);
}

void AppendScrollRegion(std::string& out, const TerminalSequences& terminal, int top, int bottom) {
  AppendFormatted(out, terminal.scrollRegion, top - 1, bottom - 1);
}

void AppendColour(std::string& out, const char* sequence, int colour) {
  if (*sequence != '\0') AppendFormatted(out, sequence, colour, 0);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno != EIO;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

void SetRestoreBytes(std::string_view bytes) {
  const size_t length = std::min(bytes.size(), sizeof restore.bytes);
  std::memcpy(restore.bytes, bytes.data(), length);
  restore.length = length;
}

std::string_view RestoreBytes() { return {restore.bytes, restore.length}; }

void RestoreTerminal() {
  if (restore.length > 0) {
    // Nothing can be done here about a write that fails.
    (void)write(STDOUT_FILENO, restore.bytes, restore.length);
  }
  LeaveRawMode();  // tcsetattr is async-signal-safe
}

bool EnterRawMode(int fd, bool forKey) {
  termios mode{};
  if (tcgetattr(fd, &mode) != 0) return false;
  restore.rawFd = fd;
  restore.savedMode = mode;
  restore.rawModeOn = 1;
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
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

bool FeedCursorReport(CursorReportParser& parser, char byte) {
  if (byte == '\033') {
    parser = {.state = 1};
    return false;
  }
  const bool digit = byte >= '0' && byte <= '9';
  switch (parser.state) {
    case 1:
      parser.state = byte == '[' ? 2 : 0;
      return false;
    case 2:
    case 3:
      if (digit) {
        int& number = parser.state == 2 ? parser.line : parser.column;
        number = std::min(number * 10 + (byte - '0'), 9999);
        return false;
      }
      if (parser.state == 2 && byte == ';') {
        parser.state = 3;
        return false;
      }
      if (parser.state == 3 && byte == 'R') {
        parser.state = 0;
        return parser.line > 0 && parser.column > 0;
      }
      parser = {};
      return false;
    default:
      return false;
  }
}

bool InForeground(int fd) { return tcgetpgrp(fd) == getpgrp(); }

std::optional<Position> QueryCursorPosition(const TerminalSequences& terminal) {
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<Position> answer;
  if (InForeground(fd) && EnterRawMode(fd, false)) {
    answer = AwaitCursorReport(fd, terminal);
    LeaveRawMode();
  }
  close(fd);
  return answer;
}

void AwaitKey(int pauseMilliseconds) {
  if (!EnterRawMode(STDIN_FILENO, true)) return;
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
