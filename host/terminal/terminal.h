// The user's terminal beyond its sequences: its size, its raw mode, the wait for a key, the
// one routine that puts the terminal back, safe to call twice and from a signal handler, and
// job control: a stop puts the terminal back and the continue has it set up again.
#pragma once

#include <sys/types.h>

#include <csignal>
#include <functional>
#include <string>
#include <string_view>

#include "host/console/placing.h"
#include "host/terminal/capabilities.h"

namespace quelb {

// The terminal's size in cells; 0 for a size it does not tell.
struct TerminalSize {
  int width = 0;
  int height = 0;
};
TerminalSize ReadTerminalSize(int fd);

// Keeps the bytes that put the terminal back (scroll region off, cursor shown, attributes
// reset) where RestoreTerminal, and so a signal handler, finds them. Whole, however long.
void SetRestoreBytes(std::string_view bytes);

// The same for bytes whose scroll region reset must cover the screen as it is when they are
// sent: the terminal's height at that moment, in decimal, goes between `head` and `tail`;
// `knownHeight` when the terminal does not tell it.
void SetRestoreBytes(std::string_view head, std::string_view tail, int knownHeight);

// Keeps the bytes that set the terminal up again when the program goes on in the foreground
// after a stop put it back, sent before anything more reaches the terminal, so that the rest
// of a write the stop cut short lands where the run had reached. With `head` and `tail`, the
// bottom line of the text area (the height at that moment less one) goes between them.
void SetContinueBytes(std::string_view bytes);
void SetContinueBytes(std::string_view head, std::string_view tail, int knownHeight);

// The routine that every put-back (RestoreTerminal, a stop) runs first, while the terminal is
// still in the program's raw mode: the cursor query's, which takes in the answers the terminal
// still owes, so that none of them is left for the shell. Async-signal-safe.
void SetAnswerTaker(void (*takeInAnswers)());

// Puts the terminal back: the restore bytes to standard output, and the mode of a terminal
// left in raw mode. Async-signal-safe; calling it again does no harm.
void RestoreTerminal();

// For a signal handler: gives `signal` its default handling, lets it through the handler's
// mask and raises it, so that the program ends or stops by it. When that handling is a stop,
// it returns once the program goes on, with the signal still unblocked. Async-signal-safe.
void RaiseByDefault(int signal);

// The job-control signals: the stops (SIGTSTP, SIGTTIN, SIGTTOU) and SIGCONT, the set that a
// handler which puts the terminal back or sets it up again holds off meanwhile.
sigset_t JobSignalSet();

// Job control while the program itself runs on a terminal. A stop signal (SIGTSTP, SIGTTIN,
// SIGTTOU) puts back what the program set up on the terminal, its mode too, and then stops
// the program for real; when it goes on in the foreground (or any SIGCONT comes there), the
// continue bytes and raw mode, where it was on, are set again, and TakeContinued tells the
// console to set up the rest. In the background nothing is set up. A signal the caller
// ignored stays ignored.
void CatchStopSignals();
// While a child owns the terminal the program stops and goes on with it and touches
// nothing: `handOver` writes the bytes that hand the terminal over, and from then on the stop
// signals get their default handling until TakeBackStopSignals. A stop that comes while the
// terminal is handed over is carried out once it is.
void LendStopSignals(const std::function<void()>& handOver);
void TakeBackStopSignals();
// Whether the program went on after a stop (or got a SIGCONT) since it last asked.
bool TakeContinued();

// Raw mode without echo. For a key, reads wait for a byte and every key counts, the interrupt
// and suspend keys too; for a query, reads return at once and those keys keep their meaning.
enum class RawMode { kForKey, kForQuery };

// Puts the terminal on `fd` into raw mode, remembering its mode so that LeaveRawMode and
// RestoreTerminal can give it back. False when `fd` is no terminal.
bool EnterRawMode(int fd, RawMode mode);
void LeaveRawMode();

// Whether the program is in the terminal's foreground: in the background, changing the
// terminal's mode or reading from it would stop the program. True for a terminal that is not
// the program's controlling terminal (as after setsid), where no job control applies.
bool InForeground(int fd);

// Reads what the terminal on `fd` sends within `milliseconds`; 0 when nothing came in time.
ssize_t ReadWithin(int fd, char* buffer, size_t size, int milliseconds);

// Waits for one key press on the terminal on fd 0 and reads exactly that key, also the rest
// of a key that sends several bytes (host/terminal/terminal_key.h), and nothing after it. Keys
// typed before the pause is over are thrown away, and none of them is echoed or acts as the
// interrupt or suspend key meanwhile. It waits also when standard input was left non-blocking.
// After a signal has interrupted the wait, `afterSignal` runs before the wait goes on: the point
// where the console, safe from any handler, can set the terminal up again after a stop.
void AwaitKey(int pauseMilliseconds, const std::function<void()>& afterSignal = {});

}  // namespace quelb
