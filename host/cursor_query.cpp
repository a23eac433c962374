// The cursor position query after a child: asked through the terminal itself, in raw mode,
// and answered within about half a second.
#include "host/cursor_query.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <ctime>

#include "host/terminal.h"
#include "host/writer.h"

namespace quelb {
namespace {

constexpr int kCursorQueryMilliseconds = 500;

int64_t MonotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Asks for the cursor position on a terminal in raw mode and waits for the answer. Keys the
// user typed ahead (for the shell, once the program ends) are in the way: then the terminal
// is not asked, as reading past them would lose them.
std::optional<Position> AwaitCursorReport(int fd, const TerminalSequences& terminal) {
  int pending = 0;
  if (ioctl(fd, FIONREAD, &pending) != 0 || pending > 0) return std::nullopt;
  WriteAll(fd, terminal.cursorQuery);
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

std::optional<Position> QueryCursorPosition(const TerminalSequences& terminal) {
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<Position> answer;
  if (InForeground(fd) && EnterRawMode(fd, RawMode::kForQuery)) {
    answer = AwaitCursorReport(fd, terminal);
    LeaveRawMode();
  }
  close(fd);
  return answer;
}

}  // namespace quelb
