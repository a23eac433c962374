// The one routine that puts the terminal back, safe to call twice and from a signal handler,
// and the bytes it sends. The bytes are kept process-wide, because the handlers of the ending
// and stop signals send them, and they cannot be formatted there.
#pragma once

#include <string_view>

namespace quelb {

// Keeps the bytes that put the terminal back (scroll region off, cursor shown, attributes
// reset) where RestoreTerminal, and so a signal handler, finds them. Whole, however long.
void SetRestoreBytes(std::string_view bytes);

// The same for bytes whose scroll region reset must cover the screen as it is when they are
// sent: the terminal's height at that moment, in decimal, goes between `head` and `tail`;
// `knownHeight` when the terminal does not tell it.
void SetRestoreBytes(std::string_view head, std::string_view tail, int knownHeight);

// The routine that every put-back (RestoreTerminal, a stop) runs first, while the terminal is
// still in the program's raw mode: the cursor query's, which takes in the answers the terminal
// still owes, so that none of them is left for the shell. Async-signal-safe.
void SetAnswerTaker(void (*takeInAnswers)());

// Puts the terminal back as the program ends: the restore bytes to standard output, and the
// mode of a terminal left in raw mode. It never waits on a terminal that takes no output: what
// the terminal has not taken within a tenth of a second is left unwritten, and the mode is put
// back all the same. Async-signal-safe; calling it again does no harm.
void RestoreTerminal();

// The parts of it, for a stop, which puts the terminal back in the same order but keeps the
// raw-mode section, and sends the restore bytes whole, however long the terminal takes them.
// Each is async-signal-safe.
void TakeInAnswers();
void WriteRestoreBytes();

}  // namespace quelb
