// Job control while the program itself runs on a terminal: a stop puts the terminal back and
// the continue has it set up again, and a child lent the terminal stops and goes on alone.
// Which signals the program catches, whether a stop put the terminal back and whether the
// program went on since it last asked are kept process-wide, because the stop and continue
// handlers read and set them.
#pragma once

#include <csignal>
#include <functional>
#include <string_view>

namespace quelb {

class Writer;

// For a signal handler: gives `signal` its default handling, lets it through the handler's
// mask and raises it, so that the program ends or stops by it. When that handling is a stop,
// it returns once the program goes on, with the signal still unblocked. Async-signal-safe.
void RaiseByDefault(int signal);

// The job-control signals: the stops (SIGTSTP, SIGTTIN, SIGTTOU) and SIGCONT, the set that a
// handler which puts the terminal back or sets it up again holds off meanwhile.
sigset_t JobSignalSet();

// A stop signal (SIGTSTP, SIGTTIN, SIGTTOU) puts back what the program set up on the
// terminal, its mode too, and then stops the program for real, at once while the program
// waits and at the end of the piece it writes (WriteWholePiece). When it goes on in the
// foreground (or any SIGCONT comes there), raw mode is set again where it was on, and
// TakeContinued tells the console to take the terminal back as after a child. In the
// background nothing is set up. A signal the caller ignored stays ignored.
void CatchStopSignals();
// While a child owns the terminal the program stops and goes on with it and touches
// nothing: `handOver` writes the bytes that hand the terminal over, and from then on the stop
// signals get their default handling until TakeBackStopSignals. A stop that comes while the
// terminal is handed over is carried out once it is.
void LendStopSignals(const std::function<void()>& handOver);
void TakeBackStopSignals();
// Whether the program went on after a stop (or got a SIGCONT) since it last asked; the
// caller then sets the terminal up again.
bool TakeContinued();

// Writes one piece of the program's output through `writer` whole before a stop is carried
// out: a stop that comes in the foreground while the piece is being written, however the
// kernel cuts the write and however long the output blocks, waits for its end, so that the
// bytes that put the terminal back never land inside a sequence or a character. 0, or the
// errno of the write that failed.
int WriteWholePiece(Writer& writer, std::string_view bytes);

}  // namespace quelb
