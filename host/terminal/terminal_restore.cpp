// The restore bytes, swapped in whole where a signal handler reads them.
#include "host/terminal/terminal_restore.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>

#include "host/system/clock_posix.h"
#include "host/system/writer.h"
#include "host/terminal/raw_mode.h"
#include "host/terminal/terminal_size.h"

namespace quelb {
namespace {

// Bytes a handler sends. When `withHeight`, a number goes between head and tail: the
// terminal's height at the moment they are sent, so that a scroll region covers the screen
// as it is then.
struct HandlerBytes {
  std::string head;
  std::string tail;
  bool withHeight = false;
  int knownHeight = 0;
};

// Kept where a signal handler can reach them without allocating. The bytes are swapped in
// whole through one pointer, so that a handler sees either the old bytes or the new ones,
// never a mixture.
std::atomic<const HandlerBytes*> restoreBytes{nullptr};
static_assert(std::atomic<const HandlerBytes*>::is_always_lock_free);

void Keep(std::atomic<const HandlerBytes*>& kept, HandlerBytes bytes) {
  // The handler interrupts this thread, never runs beside it: once the new bytes are in, no
  // handler can still be reading the old ones.
  delete kept.exchange(new HandlerBytes(std::move(bytes)));
}

std::atomic<void (*)()> answerTaker{nullptr};
static_assert(std::atomic<void (*)()>::is_always_lock_free);

// How long an ending waits for a terminal that takes no output (stopped by Ctrl-S, or a
// stalled link) before it leaves the rest of its bytes unwritten, so that the signal that
// ends the program is carried out at once.
constexpr int kEndingMilliseconds = 100;

// Where a handler's bytes go: standard output, as a stop sends them, waiting for as long as the
// terminal takes; or, for an ending, a descriptor that takes them until a deadline.
struct HandlerOutput {
  int fd = STDOUT_FILENO;
  std::optional<int64_t> deadline;
};

// Hands the bytes over as far as the descriptor takes them before the deadline.
void WriteBefore(int fd, std::string_view bytes, int64_t deadline) {
  while (!bytes.empty()) {
    const int64_t left = deadline - MonotonicMilliseconds();
    if (left <= 0) return;
    pollfd ready = {.fd = fd, .events = POLLOUT, .revents = 0};
    const int polled = poll(&ready, 1, static_cast<int>(left));
    if (polled == 0 || (polled < 0 && errno != EINTR)) return;
    if (polled < 0) continue;
    const ssize_t wrote = write(fd, bytes.data(), bytes.size());
    if (wrote > 0) {
      bytes.remove_prefix(static_cast<size_t>(wrote));
    } else if (wrote == 0 || (errno != EAGAIN && errno != EINTR)) {
      return;
    }
  }
}

void Send(const HandlerOutput& output, std::string_view bytes) {
  // Nothing can be done here about a write that fails.
  if (output.deadline) {
    WriteBefore(output.fd, bytes, *output.deadline);
  } else {
    WriteAll(output.fd, bytes);
  }
}

// Async-signal-safe: writes, polls, an ioctl and the digits formatted by hand.
void WriteHandlerBytes(const HandlerBytes* bytes, const HandlerOutput& output) {
  if (bytes == nullptr) return;
  Send(output, bytes->head);
  if (bytes->withHeight) {
    int height = ReadTerminalSize(STDOUT_FILENO).height;
    if (height <= 0) height = bytes->knownHeight;
    int number = std::max(height, 0);
    char digits[12];
    char* end = digits + sizeof digits;
    char* at = end;
    do {
      *--at = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number > 0 && at > digits);
    Send(output, std::string_view(at, static_cast<size_t>(end - at)));
  }
  Send(output, bytes->tail);
}

}  // namespace

void SetRestoreBytes(std::string_view bytes) { Keep(restoreBytes, {.head = std::string(bytes)}); }

void SetRestoreBytes(std::string_view head, std::string_view tail, int knownHeight) {
  Keep(restoreBytes, {.head = std::string(head),
                      .tail = std::string(tail),
                      .withHeight = true,
                      .knownHeight = knownHeight});
}

void SetAnswerTaker(void (*takeInAnswers)()) { answerTaker.store(takeInAnswers); }

void RestoreTerminal() {
  TakeInAnswers();
  if (const HandlerBytes* bytes = restoreBytes.load(); bytes != nullptr) {
    // A description of standard output's terminal of its own, which never blocks: a write
    // that the terminal does not take returns at once, and the deadline bounds the wait for
    // room. Where it cannot be opened, the wait for room comes before each write to standard
    // output.
    const int own = open("/proc/self/fd/1", O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    WriteHandlerBytes(bytes, {.fd = own >= 0 ? own : STDOUT_FILENO,
                              .deadline = MonotonicMilliseconds() + kEndingMilliseconds});
    if (own >= 0) close(own);
  }
  LeaveRawMode();  // tcsetattr is async-signal-safe, and TCSANOW waits for no output
}

void TakeInAnswers() {
  void (*const takeIn)() = answerTaker.load();
  if (takeIn != nullptr) takeIn();
}

void WriteRestoreBytes() { WriteHandlerBytes(restoreBytes.load(), {}); }

}  // namespace quelb
