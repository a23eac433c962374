// The process's start on Linux: the caller's signals noted, and the signals that end a run
// early or stop it caught while the program itself owns the terminal.
#include <unistd.h>

#include <array>
#include <csignal>

#include "host/process/child_signals_posix.h"
#include "host/process/process.h"
#include "host/terminal/job_control.h"
#include "host/terminal/terminal_restore.h"

namespace quelb {
namespace {

constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The signals held while an ending's handler puts the terminal back: the other endings, and
// the stops, whose continue would set the terminal up again.
sigset_t HeldWhileEnding() {
  sigset_t held = JobSignalSet();
  for (const int signal : kEndingSignals) sigaddset(&held, signal);
  return held;
}

// Puts the terminal back, then ends the program by the same signal. Every ending signal is
// held meanwhile, so that a flood of them cannot end the program before the terminal is back;
// the signal's default handling then ends it.
void EndBySignal(int signal) {
  RestoreTerminal();
  RaiseByDefault(signal);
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
    action.sa_mask = HeldWhileEnding();
    sigaction(signal, &action, nullptr);
  }
}

}  // namespace

void CatchProcessSignals(Endings endings) {
  NoteCallerSignals();  // before anything here changes them
  // The handlers come first, so that no signal finds the terminal prepared and leaves it so.
  if (endings == Endings::kReported && isatty(STDOUT_FILENO) == 1) {
    CatchEndingSignals();
    CatchStopSignals();
  }
  // A closed pipe must not stop the event from running.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace quelb
