// The end-to-end harness: runs the real program on a pseudo-terminal whose screen is read
// through libvterm, or with its standard output redirected into a pipe, on a faked date.
// Every end-to-end test goes through RunOnTerminal or RunRedirected.
#pragma once

#include <string>
#include <vector>

#ifndef QUELB_BINARY
#define QUELB_BINARY "build/quelb"
#endif

namespace harness {

// A direct (24-bit) colour is reported as the lowest palette index with exactly that RGB
// value, or kDirectColour when no palette entry matches.
inline constexpr int kDirectColour = -2;

// One cell of the emulated screen after the run. The colours are those set, whether or not
// reverse video swaps them on the screen.
struct Cell {
  std::string text;  // the glyph as UTF-8, " " for an empty cell, "" for the right half of a
                     // double-width glyph
  int fg = -1;       // palette index (0-255) of the foreground, -1 for the default colour
  int bg = -1;       // palette index of the background, -1 for the default colour
  bool bold = false;
  bool blink = false;
  bool underline = false;
  bool reverse = false;
};

// Something done while the program runs, in order: wait until the screen shows `waitFor`
// (nothing to wait for when empty), then `delayMs` more; then, when `rows` is not 0, give the
// terminal a new size (the emulator and the pseudo-terminal, whose foreground process group
// gets SIGWINCH), then send `keys` to the terminal and, when `signal` is not 0, send that
// signal to the program's process, or with `toForeground` to the terminal's foreground
// process group (a job that a job-control shell started).
// With `hangUp`, the terminal then goes away, as when its window is closed: its other side is
// closed, so that the program's writes to it fail with EIO, and nothing more is read from it.
// With `stopOutput`, the terminal takes no more output from then on, as after Ctrl-S: before
// the keys and the signal, the program's side of it is stopped (tcflow TCOOFF), so that a
// write to it waits for as long as the run lasts.
struct Action {
  std::string waitFor;
  int delayMs = 0;
  std::string keys;
  int signal = 0;
  int rows = 0;
  int cols = 0;
  bool toForeground = false;
  bool hangUp = false;
  bool stopOutput = false;
};

// What the runs have in common.
struct Launch {
  std::vector<std::string> args;  // argv[1..]
  // Environment changes over the base environment (PATH, TERM, LANG=C.UTF-8, TZ=UTC,
  // SHELL=/bin/sh, HOME and the sanitizer options from the harness, and the faketime
  // variables): "NAME=value" sets, "NAME" alone removes.
  std::vector<std::string> env;
  // Today, local date YYYY-MM-DD; empty: the real clock. Every process, the program's children
  // too, starts at 12:00:00 of that day, and its clock runs on from there.
  std::string date = "2027-02-15";
  std::string binary = QUELB_BINARY;
  std::string workdir;  // empty: the harness's own working directory
  int timeoutMs = 15000;
  // The program's address space limit (RLIMIT_AS) in KiB; 0: none.
  long addressSpaceKiB = 0;
  // Signals the program starts with ignored, as a caller that ignores them leaves them; every
  // other signal starts with its default handling.
  std::vector<int> ignoredSignals;
};

// How the emulator answers the program's queries (when answerQueries is on): each answer after
// `delayMs`, as over a slow link, or a byte at a time, `byteGapMs` apart, as a slow terminal
// sends them; the cursor position query (ESC[6n) and the device attributes request (ESC[c)
// each answered or not. `typedFirst` is what the user types as the program asks, ahead of the
// answers: sent at each position query, at once.
struct QueryAnswers {
  int delayMs = 0;
  int byteGapMs = 0;
  bool position = true;
  bool attributes = true;
  std::string typedFirst;
};

struct TerminalRun : Launch {
  int rows = 25;
  int cols = 80;
  std::string term = "xterm-256color";
  bool answerQueries = true;    // whether the emulator's answers (e.g. to ESC[6n) reach the program
  bool stdinIsTerminal = true;  // false: standard input is /dev/null
  std::vector<Action> actions;
  QueryAnswers answers;
  bool stdinNonBlocking = false;  // true: the terminal is opened O_NONBLOCK, as another program
                                  // may leave it
  // Bytes the terminal gets after the program has ended, as the shell's later output: they
  // show how the program left the terminal (its scroll region, its colours).
  std::string afterRun;
};

struct RedirectedRun : Launch {
  bool stdinIsTerminal = false;  // true: standard input is a pseudo-terminal, else /dev/null
  // true: the program starts with fd 1 closed. With a faked date, fd 1 is instead open
  // read-only on /dev/null (writes fail with EBADF all the same), since the date-faking library
  // would otherwise take the free descriptor for a file of its own.
  bool closeStdout = false;
  std::vector<Action> actions;  // waitFor is matched against the bytes written so far
};

struct TerminalResult {
  // What the terminal shows at the end, [row][column], both from 0: the main screen again when
  // the program has left the alternate one.
  std::vector<std::vector<Cell>> screen;
  int cursorRow = 0;  // 1-based
  int cursorCol = 0;  // 1-based
  bool cursorVisible = true;
  int exitCode = -1;   // -1 when the program ended by a signal or timed out
  int termSignal = 0;  // the signal that ended it, 0 if none
  bool timedOut = false;
  std::string bytes;     // everything the program wrote to the terminal, raw
  int scrollTop = 1;     // the scroll region in force at the end (from the raw bytes)
  int scrollBottom = 0;  // 0 stands for the last line (also when it was given as the number)
  bool echoOn = true;    // the terminal's ECHO and ICANON flags after the run
  bool canonicalOn = true;
  int actionsDone = 0;  // how many actions were carried out before the program ended

  // Not [[nodiscard]]: tests call Line and At for the exception alone.
  // NOLINTBEGIN(modernize-use-nodiscard)
  // The text of a line (1-based), trailing blanks removed. Throws std::out_of_range.
  std::string Line(int row) const;
  // A cell, 1-based. Throws std::out_of_range.
  const Cell& At(int row, int col) const;
  // Every line joined with '\n', trailing blanks of each removed.
  std::string Text() const;
  // NOLINTEND(modernize-use-nodiscard)
};

struct RedirectedResult {
  std::string bytes;     // exactly what the program wrote to standard output
  std::string errBytes;  // exactly what it wrote to standard error (a pipe of its own)
  int exitCode = -1;
  int termSignal = 0;
  bool timedOut = false;
  int actionsDone = 0;  // how many actions were carried out before the program ended
};

TerminalResult RunOnTerminal(const TerminalRun& run);
RedirectedResult RunRedirected(const RedirectedRun& run);

}  // namespace harness
