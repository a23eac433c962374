// The stop and continue handlers, and the handing of the job signals to a child and back.
#include "host/terminal/job_control.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

#include "host/system/writer.h"
#include "host/terminal/raw_mode.h"
#include "host/terminal/terminal_restore.h"

namespace quelb {
namespace {

constexpr std::array<int, 4> kJobSignals = {SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT};

// Which of kJobSignals the program catches: set by the main program only, before any of them
// is caught, and read by the handlers.
struct JobControl {
  bool active = false;
  std::array<bool, kJobSignals.size()> caught = {};
};
JobControl jobControl;

// The terminal is as the restore bytes leave it, and the program has set nothing up since:
// after a stop put it back, and while it is lent.
volatile sig_atomic_t putBack = 0;

std::atomic<int> continued{0};
static_assert(std::atomic<int>::is_always_lock_free);

// A piece of output is being written, and the stop that came meanwhile, held until it is
// whole.
volatile sig_atomic_t writingPiece = 0;
std::atomic<int> heldStop{0};

// A stop: whatever the program set up on the terminal put back, also in the background,
// where the terminal is another job's; there its mode and its input are left alone. The
// raw-mode section stays wanted.
void SuspendTerminal() {
  const bool foreground = InForeground(STDOUT_FILENO);
  if (foreground) TakeInAnswers();
  if (putBack == 0) {
    WriteRestoreBytes();
    putBack = 1;
  }
  if (foreground) SuspendRawMode();
}

// Going on in the foreground: raw mode again where the program wants it, and the console told
// to take the terminal back before it writes anything more, as after a child: the shell
// wrote on it meanwhile, and may have scrolled it. In the background nothing is set up: the
// continue that brings the program to the foreground does it.
void ResumeTerminal() {
  if (!InForeground(STDOUT_FILENO)) return;
  continued.store(1);
  ResumeRawMode();
}

void StopBySignal(int signal);
void ContinueBySignal(int signal);

struct sigaction JobAction(int signal) {
  struct sigaction action {};
  action.sa_handler = signal == SIGCONT ? ContinueBySignal : StopBySignal;
  // A second stop waits until the first has been carried out, and the continue's handler
  // until the stop's has set the terminal up again.
  action.sa_mask = JobSignalSet();
  action.sa_flags = SA_RESTART;
  return action;
}

// Puts the terminal back, stops for real by the default handling of the same signal, and,
// once the program goes on, takes the signal back and sets raw mode again. Everything the
// console must redraw waits for its next safe point (TakeContinued): its picture of the
// screen cannot be changed from a handler. The set-up is done here as well as on SIGCONT,
// because a stop in an orphaned process group is never carried out and no SIGCONT follows.
// A stop that comes in the foreground while a piece is being written waits for the piece's
// end. In the background it is carried out at once: there the program's own write may be
// what raised it (SIGTTOU under stty tostop), again on every try.
void StopBySignal(int signal) {
  const int savedErrno = errno;
  if (writingPiece != 0 && InForeground(STDOUT_FILENO)) {
    heldStop.store(signal);
    errno = savedErrno;
    return;
  }
  SuspendTerminal();
  RaiseByDefault(signal);  // the program stops here and goes on from here
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_BLOCK, &only, nullptr);
  const struct sigaction ours = JobAction(signal);
  sigaction(signal, &ours, nullptr);
  ResumeTerminal();
  errno = savedErrno;
}

void ContinueBySignal(int /*signal*/) {
  const int savedErrno = errno;
  ResumeTerminal();
  errno = savedErrno;
}

enum class Handlers { kOurs, kDefault };

// Changes who handles the job signals, with `change` (what the terminal gets at that point)
// done first and no stop between the two: one that comes meanwhile is carried out after.
void SetJobHandlers(Handlers handlers, const std::function<void()>& change) {
  const sigset_t signals = JobSignalSet();
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &signals, &previous);
  if (change) change();
  putBack = handlers == Handlers::kDefault ? 1 : 0;
  for (size_t i = 0; jobControl.active && i < kJobSignals.size(); ++i) {
    if (!jobControl.caught[i]) continue;
    struct sigaction action = JobAction(kJobSignals[i]);
    if (handlers == Handlers::kDefault) action.sa_handler = SIG_DFL;
    sigaction(kJobSignals[i], &action, nullptr);
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace

void RaiseByDefault(int signal) {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
}

sigset_t JobSignalSet() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : kJobSignals) sigaddset(&signals, signal);
  return signals;
}

void CatchStopSignals() {
  for (size_t i = 0; i < kJobSignals.size(); ++i) {
    struct sigaction previous {};
    sigaction(kJobSignals[i], nullptr, &previous);
    jobControl.caught[i] = previous.sa_handler != SIG_IGN;
  }
  jobControl.active = true;
  SetJobHandlers(Handlers::kOurs, {});
}

void LendStopSignals(const std::function<void()>& handOver) {
  SetJobHandlers(Handlers::kDefault, handOver);
}
void TakeBackStopSignals() { SetJobHandlers(Handlers::kOurs, {}); }

bool TakeContinued() {
  if (continued.exchange(0) == 0) return false;
  // The console sets the terminal up again from here on.
  putBack = 0;
  return true;
}

int WriteWholePiece(Writer& writer, std::string_view bytes) {
  writingPiece = 1;
  const int error = writer.Write(bytes);
  writingPiece = 0;
  // A stop that came once the piece was out was carried out at once; one held meanwhile is
  // carried out now.
  const int held = heldStop.exchange(0);
  if (held != 0) raise(held);
  return error;
}

}  // namespace quelb
