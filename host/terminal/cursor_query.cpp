// The cursor position query after a child: asked through the terminal itself, in raw mode,
// ended by the device attributes answer that follows the position answer, with every typed
// key given back to the terminal's input. The answers still owed are kept where a signal
// handler finds them, so that a signal or a stop during the wait takes them in first.
#include "host/terminal/cursor_query.h"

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
#include <string>

#include "host/system/clock_posix.h"
#include "host/terminal/raw_mode.h"
#include "host/terminal/terminal_restore.h"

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
// this much more instead of the whole wait. An answer begun but not whole is waited for to
// the end of the whole wait: a slow terminal sends a byte at a time.
constexpr int kAfterPositionMilliseconds = 200;

constexpr int kMaxNumber = 9999;

// Room for the answers and for twice what a terminal's input holds of typed keys; when it is
// used up, the typed keys beyond what the input can take back make room (MakeRoom).
constexpr size_t kReplyCapacity = 2 * kInputCapacity;

enum class Answer { kNone, kPosition, kAttributes };

struct Match {
  Answer answer = Answer::kNone;
  size_t length = 0;
  Position position;
};

bool IsDigit(char byte) { return byte >= '0' && byte <= '9'; }

// Digits from `at` on, kept in range; `at` moves past them.
int ReadNumber(std::string_view bytes, size_t& at) {
  int number = 0;
  for (; at < bytes.size() && IsDigit(bytes[at]); ++at) {
    number = std::min(number * 10 + (bytes[at] - '0'), kMaxNumber);
  }
  return number;
}

// Whether `bytes`, from an ESC on, could still grow into an answer: ESC, ESC [, then digits
// with at most one ';' for the position, or '?' with digits and ';' for the attributes.
bool BeginsAnswer(std::string_view bytes) {
  if (bytes.size() < 2) return true;
  if (bytes[1] != '[') return false;
  std::string_view rest = bytes.substr(2);
  if (!rest.empty() && rest[0] == '?') {
    return rest.find_first_not_of("0123456789;", 1) == std::string_view::npos;
  }
  bool separated = false;
  for (const char byte : rest) {
    if (byte == ';' && !separated) {
      separated = true;
    } else if (!IsDigit(byte)) {
      return false;
    }
  }
  return true;
}

// The answer that begins with the ESC at the start of `bytes`, if one does.
Match MatchAnswer(std::string_view bytes) {
  if (bytes.size() < 3 || bytes[1] != '[') return {};
  size_t at = 2;
  if (bytes[at] == '?') {
    ++at;
    while (at < bytes.size() && (IsDigit(bytes[at]) || bytes[at] == ';')) ++at;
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

bool TypedKeyWaiting(int fd) {
  int pending = 0;
  return ioctl(fd, FIONREAD, &pending) != 0 || pending > 0;
}

// What the wait for the answers has reached, where a signal handler finds it. Outside the
// waits of ppoll every signal but a fault is held, so a handler always finds it whole.
enum WaitState : sig_atomic_t { kIdle, kOwed, kTakenIn };

struct OwedAnswers {
  int fd = -1;
  bool pushBack = false;
  int64_t deadline = 0;               // the end of the whole wait
  int64_t afterPosition = INT64_MAX;  // the end once the position answer is in
  char bytes[kReplyCapacity] = {};
  size_t length = 0;
  std::optional<Position> position;
  volatile sig_atomic_t state = kIdle;
};
OwedAnswers owed;

// Makes room for more replies, however long a paste: the typed keys beyond the first that
// the terminal's input holds are dropped, which it could not take back, while the answers,
// whole or still coming, keep their places.
void MakeRoom() {
  const QueryReplies replies = SplitReplies(std::string_view(owed.bytes, owed.length));
  size_t typed = 0;
  size_t kept = 0;
  for (size_t at = 0; at < owed.length; ++at) {
    if (IsTyped(replies, at) && ++typed > kInputCapacity) continue;
    owed.bytes[kept++] = owed.bytes[at];
  }
  owed.length = kept;
}

// Reads what has come: everything while typed keys can be given back, else one byte at a
// time, so that nothing after the answers is taken from the terminal's input.
bool ReadMore() {
  if (owed.length == kReplyCapacity) MakeRoom();
  const size_t room = kReplyCapacity - owed.length;
  if (room == 0) return false;
  const ssize_t got = read(owed.fd, owed.bytes + owed.length, owed.pushBack ? room : 1);
  if (got <= 0) return false;
  owed.length += static_cast<size_t>(got);
  return true;
}

// Takes apart what has come; once the position answer is there, the wait ends soon.
QueryReplies SplitOwed() {
  const bool hadPosition = owed.position.has_value();
  const QueryReplies replies = SplitReplies(std::string_view(owed.bytes, owed.length));
  owed.position = replies.position;
  if (!hadPosition && replies.position) {
    owed.afterPosition = MonotonicMilliseconds() + kAfterPositionMilliseconds;
  }
  return replies;
}

// How long the wait goes on for what has come: to the end of the whole wait while an answer
// is begun but not whole, else sooner once the position answer is in.
int64_t WaitEnd(const QueryReplies& replies) {
  if (replies.unfinishedAnswer.length > 0) return owed.deadline;
  return std::min(owed.deadline, owed.afterPosition);
}

// Puts the typed bytes back as if typed again, each run of them between the answers at once.
void PushBack(const QueryReplies& replies) {
  size_t run = 0;
  for (size_t at = 0; at <= owed.length; ++at) {
    if (at < owed.length && IsTyped(replies, at)) continue;
    if (at > run) GiveBack(owed.fd, std::string_view(owed.bytes + run, at - run));
    run = at + 1;
  }
}

// Whether any of the bytes read was typed.
bool AnyTyped(const QueryReplies& replies) {
  for (size_t at = 0; at < owed.length; ++at) {
    if (IsTyped(replies, at)) return true;
  }
  return false;
}

// Ends the wait: the keys typed behind the answers read too and everything typed given back.
// Where keys were typed, the input is read until it stays quiet, so that the rest of a paste
// comes in before they are given back and none of it lands among them: only a key typed in
// the moment they are given back can overtake them.
void FinishWait() {
  if (owed.pushBack) {
    const int64_t end = MonotonicMilliseconds() + kLongestReadMilliseconds;
    for (bool read = true; read && MonotonicMilliseconds() < end;) {
      read = ReadMore();
      if (!read && AnyTyped(SplitOwed())) {
        pollfd ready = {.fd = owed.fd, .events = POLLIN, .revents = 0};
        read = poll(&ready, 1, kQuietMilliseconds) > 0 && ReadMore();
      }
    }
  }
  const QueryReplies replies = SplitOwed();
  if (owed.pushBack) PushBack(replies);
}

// The put-back's first step while answers are owed: they are taken in for the rest of the
// wait. Async-signal-safe; it runs while the main program waits in ppoll, or before it has
// read anything.
void TakeInOwedAnswers() {
  if (owed.state != kOwed || !InForeground(owed.fd)) return;
  for (QueryReplies replies = SplitOwed(); !replies.attributesAnswered; replies = SplitOwed()) {
    const int64_t left = WaitEnd(replies) - MonotonicMilliseconds();
    if (left <= 0) break;
    pollfd ready = {.fd = owed.fd, .events = POLLIN, .revents = 0};
    if (poll(&ready, 1, static_cast<int>(left)) > 0 && !ReadMore()) break;
  }
  FinishWait();
  owed.state = kTakenIn;
}

// Every signal but the faults held, until the end of the scope.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) {
      sigdelset(&all, fault);
    }
    sigprocmask(SIG_BLOCK, &all, &open_);
  }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &open_, nullptr); }

  // Waits for `events` on `fd` until the deadline, with the signals let through meanwhile.
  // True when the events came.
  [[nodiscard]] bool Await(int fd, short events, int64_t deadline) const {
    const int64_t left = deadline - MonotonicMilliseconds();
    if (left <= 0) return false;
    const timespec wait = {.tv_sec = left / 1000, .tv_nsec = (left % 1000) * 1000000L};
    pollfd ready = {.fd = fd, .events = events, .revents = 0};
    return ppoll(&ready, 1, &wait, &open_) > 0;
  }

 private:
  sigset_t open_{};
};

// Writes the queries; false when the terminal takes no output before the deadline.
bool Ask(std::string_view queries, const SignalsHeld& held) {
  for (size_t done = 0; done < queries.size();) {
    const ssize_t wrote = write(owed.fd, queries.data() + done, queries.size() - done);
    if (wrote > 0) {
      done += static_cast<size_t>(wrote);
      continue;
    }
    if (wrote < 0 && errno != EAGAIN && errno != EINTR) return false;
    if (!held.Await(owed.fd, POLLOUT, owed.deadline) && MonotonicMilliseconds() >= owed.deadline) {
      return false;
    }
  }
  return true;
}

// Asks for the cursor position on a terminal in raw mode and reads until the attributes answer
// ends the replies. Reading takes the keys typed ahead (before or during the wait) out of the
// terminal's input; they are put back afterwards. Where bytes cannot be put back, the terminal
// is asked only when no key is waiting, so that only a key typed within the round trip can be
// lost: a placing guessed for every run would cost more.
std::optional<Position> AwaitCursorReport(int fd, const TerminalSequences& terminal) {
  const bool pushBack = CanGiveBack(fd);
  if (!pushBack && TypedKeyWaiting(fd)) return std::nullopt;
  // Allocated before the signals are held: a failed allocation's ending prompts for a key.
  const std::string queries = terminal.cursorQuery + kAttributesQuery;
  const SignalsHeld held;
  owed.fd = fd;
  owed.pushBack = pushBack;
  owed.length = 0;
  owed.position.reset();
  owed.afterPosition = INT64_MAX;
  // A terminal that takes no output for as long as the answers may take is not asked.
  owed.deadline = MonotonicMilliseconds() + kAnswerMilliseconds;
  if (!Ask(queries, held)) return std::nullopt;
  owed.deadline = MonotonicMilliseconds() + kAnswerMilliseconds;
  std::atomic_signal_fence(std::memory_order_seq_cst);  // a handler sees it all, or kIdle
  owed.state = kOwed;
  for (QueryReplies replies = SplitOwed(); !replies.attributesAnswered; replies = SplitOwed()) {
    const int64_t end = WaitEnd(replies);
    const bool ready = held.Await(fd, POLLIN, end);
    if (owed.state != kOwed) break;  // a signal's handler took the answers in
    if (ready ? !ReadMore() : MonotonicMilliseconds() >= end) break;
  }
  if (owed.state == kOwed) FinishWait();
  owed.state = kIdle;
  return owed.position;
}

}  // namespace

QueryReplies SplitReplies(std::string_view bytes) {
  QueryReplies replies;
  for (size_t at = 0; at < bytes.size(); ++at) {
    if (bytes[at] != '\033') continue;
    const Match match = MatchAnswer(bytes.substr(at));
    if (match.answer == Answer::kAttributes) {
      replies.attributesAnswered = true;
      replies.attributesAnswer = {at, match.length};
      break;
    }
    if (match.answer == Answer::kPosition) {
      replies.positionAnswer = {at, match.length};
      replies.position = match.position;
      at += match.length - 1;
    }
  }
  if (replies.attributesAnswered) return replies;
  const size_t last = bytes.rfind('\033');
  const size_t positionEnd = replies.positionAnswer.at + replies.positionAnswer.length;
  if (last != std::string_view::npos && last >= positionEnd && BeginsAnswer(bytes.substr(last))) {
    replies.unfinishedAnswer = {last, bytes.size() - last};
  }
  return replies;
}

bool IsTyped(const QueryReplies& replies, size_t at) {
  const auto within = [at](const AnswerSpan& span) {
    return span.length > 0 && at >= span.at && at < span.at + span.length;
  };
  return !within(replies.positionAnswer) && !within(replies.attributesAnswer) &&
         !within(replies.unfinishedAnswer);
}

std::optional<Position> QueryCursorPosition(const TerminalSequences& terminal) {
  // /dev/tty is the controlling terminal: a display on any other terminal is not asked, since
  // the answer would tell where the cursor stands on the user's own screen.
  if (tcgetsid(STDOUT_FILENO) < 0) return std::nullopt;
  // A descriptor of its own, non-blocking, so that no write or read can hold up a signal.
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  SetAnswerTaker(TakeInOwedAnswers);
  std::optional<Position> answer;
  // The key wait's raw mode, where a stop's continue has the cursor asked for during it,
  // serves the query as it is.
  const bool keyWait = RawModeHolds(fd);
  if (InForeground(fd) && (keyWait || EnterRawMode(fd, RawMode::kForQuery))) {
    answer = AwaitCursorReport(fd, terminal);
    if (!keyWait) LeaveRawMode();
  }
  close(fd);
  return answer;
}

}  // namespace quelb
