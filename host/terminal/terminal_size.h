// The terminal's size as the kernel tells it, read whenever it is needed: the window can be
// resized while the program runs. Async-signal-safe, for the handlers that size the restore
// bytes to the screen of the moment.
#pragma once

namespace quelb {

// The terminal's size in cells; 0 for a size it does not tell.
struct TerminalSize {
  int width = 0;
  int height = 0;
};
TerminalSize ReadTerminalSize(int fd);

}  // namespace quelb
