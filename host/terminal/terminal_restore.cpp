// The restore bytes, swapped in whole where a signal handler reads them.
#include "host/terminal/terminal_restore.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>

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

// Async-signal-safe: writes, an ioctl and the digits formatted by hand.
void WriteHandlerBytes(const HandlerBytes* bytes) {
  if (bytes == nullptr) return;
  // Nothing can be done here about a write that fails.
  WriteAll(STDOUT_FILENO, bytes->head);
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
    WriteAll(STDOUT_FILENO, std::string_view(at, static_cast<size_t>(end - at)));
  }
  WriteAll(STDOUT_FILENO, bytes->tail);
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
  WriteRestoreBytes();
  LeaveRawMode();  // tcsetattr is async-signal-safe
}

void TakeInAnswers() {
  void (*const takeIn)() = answerTaker.load();
  if (takeIn != nullptr) takeIn();
}

void WriteRestoreBytes() { WriteHandlerBytes(restoreBytes.load()); }

}  // namespace quelb
