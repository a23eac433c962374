// The standard handles' primitives on the Windows console.
#include <windows.h>

#include "host/process/standard_console.h"
#include "host/terminal/console_win32.h"

namespace quelb {

bool IsConsole(StandardHandle handle) {
  const HANDLE console =
      GetStdHandle(handle == StandardHandle::kInput ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  return console != nullptr && console != INVALID_HANDLE_VALUE &&
         GetConsoleMode(console, &mode) != 0;
}

// A console has no background job to be stopped for reading it.
bool KeyboardIsOurs() { return true; }

void PutConsoleBack() { RestoreConsole(); }

}  // namespace quelb
