// The process's start on Windows: the console's control events caught, so that they put the
// console back first, or, at the key prompt, count as its key.
#include <windows.h>

#include "host/process/process.h"
#include "host/terminal/console_win32.h"
#include "host/terminal/key_wait_win32.h"

namespace quelb {
namespace {

// Ctrl-C, Ctrl-Break, the console closed, a logoff or a shutdown while the program itself runs:
// the console is put back, and the system's own handling then ends the process. At the key
// prompt Ctrl-C and Ctrl-Break are its key, as on a terminal, and the run ends as after any
// key: the line end, the console put back, the error number. While a child runs, the launch's
// own handler, called first, keeps Ctrl-C and Ctrl-Break for the child.
BOOL WINAPI HandleConsoleEvent(DWORD event) {
  if ((event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) && EndKeyWaitAsKey()) return TRUE;
  RestoreConsole();
  return FALSE;
}

}  // namespace

// A quiet run leaves the console as it found it, so its events keep the system's own handling.
void CatchProcessSignals(Endings endings) {
  if (endings == Endings::kReported) SetConsoleCtrlHandler(HandleConsoleEvent, TRUE);
}

}  // namespace quelb
