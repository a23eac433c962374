// The terminal's raw no-echo mode, for the key wait and the cursor query, and whether the
// program may change the terminal's mode at all. The mode the terminal had before is kept
// process-wide, because the handlers of the ending and stop signals read it to put the
// terminal back, and a stop's continue to set raw mode again.
#pragma once

#include <cstddef>
#include <string_view>

namespace quelb {

// Raw mode without echo. For a key, reads wait for a byte and every key counts, the interrupt
// and suspend keys too; for a query, reads return at once and those keys keep their meaning.
enum class RawMode { kForKey, kForQuery };

// Puts the terminal on `fd` into raw mode, remembering its mode so that LeaveRawMode and
// RestoreTerminal can give it back. False when `fd` is no terminal, and when a raw-mode
// section is on already (the key wait's, while a stop's continue has the cursor asked for):
// sections do not nest.
bool EnterRawMode(int fd, RawMode mode);
// Whether a raw-mode section holds the terminal on `fd`, the program's controlling terminal,
// in raw mode now (also through another descriptor of it, /dev/tty), so that a query can be
// asked in it.
bool RawModeHolds(int fd);
// Ends the raw-mode section: the terminal gets back the mode it had. Async-signal-safe;
// calling it again does no harm.
void LeaveRawMode();

// For a stop: the terminal gets back the mode it had, while the raw-mode section stays wanted.
// Async-signal-safe.
void SuspendRawMode();
// For every continue, whatever stopped the program: raw mode set again where the section still
// wants it, from the mode the terminal has now (the user or the shell may have changed it
// meanwhile, also while a stop that no handler saw left the section's raw mode on); nothing
// from the background. Async-signal-safe.
void ResumeRawMode();

// What a terminal's input holds at most (the line discipline's 4 KiB buffer): bytes given back
// beyond it are lost, as the input takes no more.
inline constexpr size_t kInputCapacity = 4096;

// How long a terminal's input must stay quiet before bytes read from it are given back, and
// how long the reading goes on at most where it never does. Everything that comes until then
// is read first (the rest of a paste that the kernel holds back until there is room, or that
// comes over a link in pieces), so that none of it lands among the bytes given back.
inline constexpr int kQuietMilliseconds = 30;
inline constexpr int kLongestReadMilliseconds = 1000;

// Whether bytes read from the terminal on `fd` can be put back into its input (TIOCSTI).
// Newer kernels refuse it to anyone without CAP_SYS_ADMIN (dev.tty.legacy_tiocsti = 0), and a
// sandbox may forbid it.
bool CanGiveBack(int fd);
// Puts `bytes` back into the input of the terminal on `fd`, in a raw-mode section, behind what
// waits there, as if typed again: the terminal takes none of them for a signal, a flow control
// or a literal-next key and translates none a second time, as it did all that when they were
// first typed (the section's end gives the terminal its mode back). Async-signal-safe.
void GiveBack(int fd, std::string_view bytes);

// Whether the program is in the terminal's foreground: in the background, changing the
// terminal's mode or reading from it would stop the program. True for a terminal that is not
// the program's controlling terminal (as after setsid), where no job control applies.
// Async-signal-safe.
bool InForeground(int fd);

}  // namespace quelb
