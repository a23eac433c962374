// The process's start on Windows: the console's control events caught, so that they put the
// console back first.
#include <windows.h>

#include "host/console_win32.h"
#include "host/process.h"

namespace quelb {
namespace {

// Ctrl-C, Ctrl-Break, the console closed, a logoff or a shutdown while the program itself runs:
// the console is put back, and the system's own handling then ends the process. While a child
// runs, the launch's own handler, called first, keeps Ctrl-C and Ctrl-Break for the child.
BOOL WINAPI PutConsoleBack(DWORD /*event*/) {
  RestoreConsole();
  return FALSE;
}

}  // namespace

void StartProcess() { SetConsoleCtrlHandler(PutConsoleBack, TRUE); }

}  // namespace quelb
