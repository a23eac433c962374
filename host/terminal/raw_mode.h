// The terminal's raw no-echo mode, for the key wait and the cursor query, and whether the
// program may change the terminal's mode at all. The mode the terminal had before is kept
// process-wide, because the handlers of the ending and stop signals read it to put the
// terminal back, and a stop's continue to set raw mode again.
#pragma once

namespace quelb {

// Raw mode without echo. For a key, reads wait for a byte and every key counts, the interrupt
// and suspend keys too; for a query, reads return at once and those keys keep their meaning.
enum class RawMode { kForKey, kForQuery };

// Puts the terminal on `fd` into raw mode, remembering its mode so that LeaveRawMode and
// RestoreTerminal can give it back. False when `fd` is no terminal.
bool EnterRawMode(int fd, RawMode mode);
// Ends the raw-mode section: the terminal gets back the mode it had. Async-signal-safe;
// calling it again does no harm.
void LeaveRawMode();

// For a stop: the terminal gets back the mode it had, while the raw-mode section stays wanted.
// Async-signal-safe.
void SuspendRawMode();
// For the continue after a stop: raw mode again where the section still wants it, from the
// mode the terminal has now (the user may have changed it meanwhile); nothing from the
// background. Async-signal-safe.
void ResumeRawMode();

// Whether the program is in the terminal's foreground: in the background, changing the
// terminal's mode or reading from it would stop the program. True for a terminal that is not
// the program's controlling terminal (as after setsid), where no job control applies.
// Async-signal-safe.
bool InForeground(int fd);

}  // namespace quelb
