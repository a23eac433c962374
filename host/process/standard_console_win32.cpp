// The ending's primitives on the Windows console.
#include <windows.h>

#include "host/process/standard_console.h"
#include "host/terminal/console_win32.h"
#include "host/terminal/key_wait_win32.h"

namespace quelb {

bool IsConsole(StandardHandle handle) {
  DWORD mode = 0;
  const DWORD which = handle == StandardHandle::kInput ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

// A console has no background job to be stopped for reading it.
bool KeyboardIsOurs() { return true; }

void AwaitOneKey(int pauseMilliseconds, const std::function<void()>& /*afterSignal*/) {
  AwaitConsoleKey(StandardConsoleInput(), pauseMilliseconds);
}

void PutConsoleBack() { RestoreConsole(); }

}  // namespace quelb
