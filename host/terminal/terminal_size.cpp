// The terminal's size from TIOCGWINSZ.
#include "host/terminal/terminal_size.h"

#include <sys/ioctl.h>

namespace quelb {

TerminalSize ReadTerminalSize(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_col, size.ws_row};
}

}  // namespace quelb
