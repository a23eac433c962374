// The user's terminal: its escape sequences, looked up once from terminfo (or the standard
// ones), its size, its raw mode, and the one routine that puts it back, safe to call twice
// and from a signal handler.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/placing.h"

namespace quelb {

// The capabilities the console uses: terminfo's strings (or standard ones), never null, empty
// when the terminal has none. They may hold padding, which AppendSequence leaves out.
struct TerminalSequences {
  bool addressable = false;  // the cursor can be placed (cup)
  bool wrapsAtOnce = false;  // writing the last column moves the cursor on by itself
  int colours = 8;
  int width = 0;  // the size terminfo gives, 0 when it gives none
  int height = 0;
  const char* clear = "";
  const char* cursorAddress = "";
  const char* scrollRegion = "";
  const char* saveCursor = "";
  const char* restoreCursor = "";
  const char* hideCursor = "";
  const char* showCursor = "";
  const char* plain = "";
  const char* foreground = "";
  const char* background = "";
  const char* bold = "";
  const char* blink = "";
  const char* underline = "";
  const char* ring = "";
  const char* clearToEnd = "";
  const char* deleteLine = "";
  const char* insertLine = "";
  const char* cursorQuery = "";
};

// How the terminal shows a PC colour (0-15, blinking 16-31): the ANSI colour, bright through
// the colours 8-15 where the terminal has 16, else through bold.
struct Rendition {
  int ansi = -1;
  bool bold = false;
  bool blink = false;
};
Rendition RenditionOf(int colour, int terminalColours);

// Looks up the sequences of $TERM.
TerminalSequences LookUpTerminal();

// The terminal's size on fd 1; 0 for a size it does not tell.
void ReadTerminalSize(int& width, int& height);

// Appends a sequence without its padding ($<...>), which only slow terminals need.
void AppendSequence(std::string& out, const char* sequence);

// Appends sequences with parameters; lines and columns count from 1.
void AppendMoveTo(std::string& out, const TerminalSequences& terminal, int line, int column);
void AppendScrollRegion(std::string& out, const TerminalSequences& terminal, int top, int bottom);
void AppendColour(std::string& out, const char* sequence, int colour);

// Hands bytes to the kernel, going on after partial writes and interruptions. Returns false
// only when the write failed with an input/output error.
bool WriteAll(int fd, std::string_view bytes);

// Keeps the bytes that put the terminal back: scroll region off, cursor shown, attributes
// reset. Sent by RestoreTerminal, and by the console whenever it lends the terminal.
void SetRestoreBytes(std::string_view bytes);
std::string_view RestoreBytes();

// Puts the terminal back: the restore bytes, and the mode of a terminal left in raw mode.
// Async-signal-safe; calling it again does no harm.
void RestoreTerminal();

// Puts the terminal on `fd` into raw mode without echo, remembering its mode so that
// LeaveRawMode and RestoreTerminal can give it back. For a key, reads wait for a byte and
// every key counts, the interrupt and suspend keys too; otherwise reads return at once and
// those keys keep their meaning. False when `fd` is no terminal.
bool EnterRawMode(int fd, bool forKey);
void LeaveRawMode();

// Whether the program is in the terminal's foreground: in the background, changing the
// terminal's mode or reading from it would stop the program.
bool InForeground(int fd);

// Asks the terminal where its cursor stands and waits about half a second for the answer.
// None without an answer, in the background, and when keys typed ahead are waiting.
std::optional<Position> QueryCursorPosition(const TerminalSequences& terminal);

// Waits for one key press on the terminal on fd 0 and reads all of it, also the rest of a
// key that sends several bytes. Keys typed before the pause is over are thrown away, and
// none of them is echoed or acts as the interrupt or suspend key meanwhile.
void AwaitKey(int pauseMilliseconds);

// Turns the answer to a cursor position query into a position; stray bytes around it and an
// answer cut into pieces are coped with. Feed bytes one at a time; true once an answer is
// complete.
struct CursorReportParser {
  int state = 0;
  int line = 0;
  int column = 0;
};
bool FeedCursorReport(CursorReportParser& parser, char byte);

}  // namespace quelb
