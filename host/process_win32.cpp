// The process's start and its ends on Windows: the console's control events, the normal end,
// the fatal run-time error with its report and the key prompt read from the console.
#include <windows.h>

#include <cstdlib>

#include "host/console_win32.h"
#include "host/error_report.h"
#include "host/key_wait_win32.h"
#include "host/process.h"

namespace quelb {
namespace {

// How long keys typed before the key prompt are still thrown away.
constexpr int kKeyPauseMilliseconds = 100;

// Ctrl-C, Ctrl-Break, the console closed, a logoff or a shutdown while the program itself runs:
// the console is put back, and the system's own handling then ends the process. While a child
// runs, the launch's own handler, called first, keeps Ctrl-C and Ctrl-Break for the child.
BOOL WINAPI PutConsoleBack(DWORD /*event*/) {
  RestoreConsole();
  return FALSE;
}

void AskForKey(Console& console) {
  console.WriteReport("\r\nHit any key to return to system");
  AwaitConsoleKey(StandardConsoleInput(), kKeyPauseMilliseconds);
  console.WriteReport("\r\n");
}

[[noreturn]] void EndProcess(Console& console, int status) {
  console.Release();
  std::exit(status);
}

}  // namespace

void StartProcess() { SetConsoleCtrlHandler(PutConsoleBack, TRUE); }

void EndRun(Console& console, int status) { EndProcess(console, status); }

void RunTimeError(Console& console, int number, SourceSite where) {
  console.WriteReport(FormatErrorReport(number, CallSiteOf(where)));
  if (console.InputIsConsole() && console.OutputIsConsole()) AskForKey(console);
  EndProcess(console, number);
}

}  // namespace quelb
