// The user's terminal beyond its sequences: its size, its raw mode, the wait for a key, and
// the one routine that puts the terminal back, safe to call twice and from a signal handler.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "host/capabilities.h"
#include "host/placing.h"

namespace quelb {

// The terminal's size in cells; 0 for a size it does not tell.
struct TerminalSize {
  int width = 0;
  int height = 0;
};
TerminalSize ReadTerminalSize(int fd);

// Keeps the bytes that put the terminal back (scroll region off, cursor shown, attributes
// reset) where RestoreTerminal, and so a signal handler, finds them. Whole, however long.
void SetRestoreBytes(std::string_view bytes);

// Puts the terminal back: the restore bytes to standard output, and the mode of a terminal
// left in raw mode. Async-signal-safe; calling it again does no harm.
void RestoreTerminal();

// Raw mode without echo. For a key, reads wait for a byte and every key counts, the interrupt
// and suspend keys too; for a query, reads return at once and those keys keep their meaning.
enum class RawMode { kForKey, kForQuery };

// Puts the terminal on `fd` into raw mode, remembering its mode so that LeaveRawMode and
// RestoreTerminal can give it back. False when `fd` is no terminal.
bool EnterRawMode(int fd, RawMode mode);
void LeaveRawMode();

// Whether the program is in the terminal's foreground: in the background, changing the
// terminal's mode or reading from it would stop the program.
bool InForeground(int fd);

// Reads what the terminal on `fd` sends within `milliseconds`; 0 when nothing came in time.
ssize_t ReadWithin(int fd, char* buffer, size_t size, int milliseconds);

// Waits for one key press on the terminal on fd 0 and reads all of it, also the rest of a
// key that sends several bytes. Keys typed before the pause is over are thrown away, and
// none of them is echoed or acts as the interrupt or suspend key meanwhile.
void AwaitKey(int pauseMilliseconds);

}  // namespace quelb
