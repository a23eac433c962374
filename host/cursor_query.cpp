// The cursor position query after a child: asked through the terminal itself, in raw mode,
// ended by the device attributes answer that follows the position answer, with every typed
// key given back to the terminal's input.
#include "host/cursor_query.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>

#include "host/terminal.h"
#include "host/writer.h"

namespace quelb {
namespace {

// Primary device attributes: every terminal answers it, and answers in order, so its answer
// tells that the position answer, if the terminal gives one, has come already.
constexpr char kAttributesQuery[] = "\033[c";

// How long to wait for the attributes answer. A terminal that answers nothing at all costs this
// much; any other costs one round trip. Giving up sooner would leave the answers of a slow
// link (a remote session half a second or more away) to arrive after the program is gone, in
// the shell's input; nothing can take them out of there, so the wait covers such a link.
constexpr int kAnswerMilliseconds = 1000;

// A terminal sends its answers together, so the attributes answer follows the position answer
// at once; a terminal that answers the position but not the attributes (a rare one) costs
// this much more instead of the whole wait.
constexpr int kAfterPositionMilliseconds = 200;

constexpr int kMaxNumber = 9999;

int64_t MonotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

enum class Answer { kNone, kPosition, kAttributes };

struct Match {
  Answer answer = Answer::kNone;
  size_t length = 0;
  Position position;
};

// Digits from `at` on, kept in range; `at` moves past them.
int ReadNumber(std::string_view bytes, size_t& at) {
  int number = 0;
  for (; at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9'; ++at) {
    number = std::min(number * 10 + (bytes[at] - '0'), kMaxNumber);
  }
  return number;
}

// The answer that begins with the ESC at the start of `bytes`, if one does.
Match MatchAnswer(std::string_view bytes) {
  if (bytes.size() < 3 || bytes[1] != '[') return {};
  size_t at = 2;
  if (bytes[at] == '?') {
    ++at;
    while (at < bytes.size() && ((bytes[at] >= '0' && bytes[at] <= '9') || bytes[at] == ';')) ++at;
    if (at < bytes.size() && bytes[at] == 'c') return {Answer::kAttributes, at + 1, {}};
    return {};
  }
  const size_t lineAt = at;
  const int line = ReadNumber(bytes, at);
  if (at == lineAt || at >= bytes.size() || bytes[at] != ';') return {};
  const size_t columnAt = ++at;
  const int column = ReadNumber(bytes, at);
  if (at == columnAt || at >= bytes.size() || bytes[at] != 'R' || line == 0 || column == 0) {
    return {};
  }
  return {Answer::kPosition, at + 1, {line, column}};
}

// Whether bytes can be put back into the terminal's input (TIOCSTI). Newer kernels refuse it
// to anyone without CAP_SYS_ADMIN (dev.tty.legacy_tiocsti = 0), and a sandbox may forbid it.
// Every such refusal is checked before the byte is fetched, so asking with no byte at all
// tells without putting anything in: EFAULT means the refusals were passed.
bool CanPushBack(int fd) { return ioctl(fd, TIOCSTI, nullptr) != 0 && errno == EFAULT; }

// Puts typed bytes back as if typed again, with the terminal taking none of them for a signal,
// a flow control or a literal-next key and translating none a second time: it did all that
// when they were first typed.
void PushBack(int fd, const std::string& typed) {
  if (typed.empty()) return;
  termios mode{};
  if (tcgetattr(fd, &mode) == 0) {
    mode.c_lflag &= ~static_cast<tcflag_t>(ISIG | IEXTEN | ECHO);
    mode.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
    tcsetattr(fd, TCSANOW, &mode);
  }
  for (const char byte : typed) ioctl(fd, TIOCSTI, &byte);
}

// Asks for the cursor position on a terminal in raw mode and reads until the attributes answer
// ends the replies. Reading takes the keys typed ahead (before or during the wait) out of the
// terminal's input; they are put back afterwards, behind the keys still waiting there, so
// their order is kept (only a key typed in the few microseconds between the last read and
// putting them back would overtake them). Where bytes cannot be put back, the terminal is not
// asked: reading it could lose keys, and a key lost is worse than a placing guessed.
std::optional<Position> AwaitCursorReport(int fd, const TerminalSequences& terminal) {
  if (!CanPushBack(fd)) return std::nullopt;
  WriteAll(fd, terminal.cursorQuery + kAttributesQuery);
  int64_t deadline = MonotonicMilliseconds() + kAnswerMilliseconds;
  std::string bytes;
  QueryReplies replies;
  char buffer[256];
  for (int64_t left = kAnswerMilliseconds; left > 0 && !replies.attributesAnswered;
       left = deadline - MonotonicMilliseconds()) {
    const ssize_t got = ReadWithin(fd, buffer, sizeof buffer, static_cast<int>(left));
    if (got <= 0) continue;
    bytes.append(buffer, static_cast<size_t>(got));
    const bool hadPosition = replies.position.has_value();
    replies = SplitReplies(bytes);
    if (!hadPosition && replies.position) {
      deadline = std::min(deadline, MonotonicMilliseconds() + kAfterPositionMilliseconds);
    }
  }
  for (int pending = 0; ioctl(fd, FIONREAD, &pending) == 0 && pending > 0;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  replies = SplitReplies(bytes);
  PushBack(fd, replies.typed);
  return replies.position;
}

}  // namespace

QueryReplies SplitReplies(std::string_view bytes) {
  QueryReplies replies;
  size_t positionAt = std::string_view::npos;
  size_t positionLength = 0;
  size_t end = bytes.size();  // where the attributes answer begins
  size_t attributesEnd = bytes.size();
  for (size_t at = 0; at < bytes.size(); ++at) {
    if (bytes[at] != '\033') continue;
    const Match match = MatchAnswer(bytes.substr(at));
    if (match.answer == Answer::kAttributes) {
      replies.attributesAnswered = true;
      end = at;
      attributesEnd = at + match.length;
      break;
    }
    if (match.answer == Answer::kPosition) {
      positionAt = at;
      positionLength = match.length;
      replies.position = match.position;
      at += match.length - 1;
    }
  }
  for (size_t at = 0; at < bytes.size(); ++at) {
    if (at == positionAt) {
      at += positionLength - 1;
    } else if (at == end) {
      at = attributesEnd - 1;
    } else {
      replies.typed += bytes[at];
    }
  }
  return replies;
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
