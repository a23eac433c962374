// The standard handles' primitives on a Linux terminal.
#include <unistd.h>

#include "host/process/standard_console.h"
#include "host/terminal/raw_mode.h"
#include "host/terminal/terminal_restore.h"

namespace quelb {

bool IsConsole(StandardHandle handle) {
  return isatty(handle == StandardHandle::kInput ? STDIN_FILENO : STDOUT_FILENO) == 1;
}

bool KeyboardIsOurs() { return InForeground(STDIN_FILENO); }

void PutConsoleBack() { RestoreTerminal(); }

}  // namespace quelb
