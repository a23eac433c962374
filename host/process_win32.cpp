// The process's start and its ends on Windows: the normal end, the fatal run-time error with
// its report and the key prompt read from the console.
#include <windows.h>

#include <cstdlib>

#include "host/error_report.h"
#include "host/key_wait_win32.h"
#include "host/process.h"

namespace quelb {
namespace {

// How long keys typed before the key prompt are still thrown away.
constexpr int kKeyPauseMilliseconds = 100;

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

void StartProcess() {}

void EndRun(Console& console, int status) { EndProcess(console, status); }

void RunTimeError(Console& console, int number, SourceSite where) {
  console.WriteReport(FormatErrorReport(number, CallSiteOf(where)));
  if (console.InputIsConsole() && console.OutputIsConsole()) AskForKey(console);
  EndProcess(console, number);
}

}  // namespace quelb
