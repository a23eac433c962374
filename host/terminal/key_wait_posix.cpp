// The wait for a key on the terminal of standard input, in raw mode.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <string_view>

#include "host/system/clock_posix.h"
#include "host/system/locale_posix.h"
#include "host/terminal/key_wait.h"
#include "host/terminal/raw_mode.h"
#include "host/terminal/terminal_key.h"

namespace quelb {
namespace {

// How long the rest of a key that sends several bytes may take to follow its first byte, and
// the longest key kept whole.
constexpr int kRestOfKeyMilliseconds = 30;
constexpr size_t kLongestKey = 64;

// Reads what the terminal on `fd` sends within `milliseconds`; 0 when nothing came in time.
ssize_t ReadWithin(int fd, char* buffer, size_t size, int milliseconds) {
  pollfd ready = {.fd = fd, .events = POLLIN, .revents = 0};
  if (poll(&ready, 1, milliseconds) <= 0) return 0;
  const ssize_t got = read(fd, buffer, size);
  return got < 0 ? 0 : got;
}

// Puts `next`, the byte read behind the key, back into the terminal's input, behind it
// everything typed after it. All of that is read first, until the input stays quiet, so that
// the order is kept; of a paste longer than the input holds, what it cannot take back is read
// all the same and lost. Where the terminal takes nothing back, `next` alone is lost.
void GiveBackBehindKey(char next) {
  if (!CanGiveBack(STDIN_FILENO)) return;
  char behind[kInputCapacity];
  char beyond[kInputCapacity];
  behind[0] = next;
  size_t length = 1;
  const int64_t end = MonotonicMilliseconds() + kLongestReadMilliseconds;
  while (MonotonicMilliseconds() < end) {
    const bool room = length < sizeof behind;
    const ssize_t got =
        ReadWithin(STDIN_FILENO, room ? behind + length : beyond,
                   room ? sizeof behind - length : sizeof beyond, kQuietMilliseconds);
    if (got <= 0) break;
    if (room) length += static_cast<size_t>(got);
  }
  GiveBack(STDIN_FILENO, std::string_view(behind, length));
}

}  // namespace

void AwaitKey(int pauseMilliseconds, Encoding encoding, const std::function<void()>& afterSignal) {
  // UTF-8 needs nothing looked up, as the ending of a failed allocation asks for it; any other
  // encoding is the user's locale's, which the console has looked up already.
  const CharacterSet& characters = encoding == Encoding::kUtf8 ? Utf8Characters() : UserLocale();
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
  // The rest of a key that sends several bytes (an arrow key, a multibyte character) follows at
  // once. It is read a byte at a time up to the key's end, so that every byte after it, a
  // paste or keys typed ahead, stays for the shell.
  while (length > 0 && length < sizeof key &&
         KeyBytesOf(std::string_view(key, length), characters) == KeyBytes::kMore &&
         ReadWithin(STDIN_FILENO, key + length, 1, kRestOfKeyMilliseconds) > 0) {
    ++length;
  }
  if (length > 1 &&
      KeyBytesOf(std::string_view(key, length), characters) == KeyBytes::kWholeBeforeLast) {
    GiveBackBehindKey(key[length - 1]);
  }
  LeaveRawMode();
}

}  // namespace quelb
