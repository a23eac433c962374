// The process's start and its ends: the normal end, the fatal run-time error with its report
// and key prompt, and the signals that end a run early.
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>

#include "host/error_report.h"
#include "host/launch_posix.h"
#include "host/process.h"
#include "host/terminal.h"

namespace quelb {
namespace {

// How long keys typed before the key prompt are still thrown away.
constexpr int kKeyPauseMilliseconds = 100;

constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Puts the terminal back, then ends the program by the same signal, whose handling the
// handler's flags have already reset.
void EndBySignal(int signal) {
  RestoreTerminal();
  raise(signal);
}

// Catches the signals that end a run, so that the terminal is put back first. A signal that
// the caller ignored stays ignored, as a program started in the background expects.
void CatchEndingSignals() {
  for (const int signal : kEndingSignals) {
    struct sigaction previous {};
    sigaction(signal, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = EndBySignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigaction(signal, &action, nullptr);
  }
}

void AskForKey(Console& console) {
  console.WriteReport("\r\nHit any key to return to system");
  // A stop and its continue interrupt the wait: the console sets the terminal up again.
  AwaitKey(kKeyPauseMilliseconds, [&console] { console.Resume(); });
  console.WriteReport("\r\n");
}

// Everything the program said went out with write(2) as it was said, and nothing it holds
// needs tearing down, so the process ends at once, without exit()'s handlers.
[[noreturn]] void EndProcess(Console& console, int status) {
  console.Release();
  _exit(status);
}

}  // namespace

void StartProcess() {
  NoteCallerSignals();  // before anything here changes them
  // The handlers come first, so that no signal finds the terminal prepared and leaves it so.
  if (isatty(STDOUT_FILENO) == 1) {
    CatchEndingSignals();
    CatchStopSignals();
  }
  // A closed pipe must not stop the event from running.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, nullptr);
}

void EndRun(Console& console, int status) { EndProcess(console, status); }

void RunTimeError(Console& console, int number, SourceSite where) {
  console.WriteReport(FormatErrorReport(number, CallSiteOf(where)));
  // In the background there is no keyboard to wait for: reading it would stop the program.
  const bool prompt = console.InputIsConsole() && console.OutputIsConsole();
  if (prompt && InForeground(STDIN_FILENO)) AskForKey(console);
  EndProcess(console, number);
}

}  // namespace quelb
