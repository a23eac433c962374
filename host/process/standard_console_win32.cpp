// The standard handles' primitives on the Windows console.
#include <windows.h>

#include "host/process/standard_console.h"
#include "host/system/writer_win32.h"
#include "host/terminal/console_win32.h"

namespace quelb {

bool IsConsole(StandardHandle handle) {
  return IsConsoleHandle(
      GetStdHandle(handle == StandardHandle::kInput ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE));
}

// A console has no background job to be stopped for reading it.
bool KeyboardIsOurs() { return true; }

void PutConsoleBack() { RestoreConsole(); }

}  // namespace quelb
