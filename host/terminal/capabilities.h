// The terminal's capabilities: the escape sequences and numbers the console uses, read from
// the terminfo entry of $TERM by one table, or the standard ECMA-48 ones. An absent capability
// is "" and asked with Has; padding, which only slow terminals need, is stripped when it is read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A terminfo entry as unibilium reads it (<unibilium.h>).
struct unibi_term;

namespace quelb {

struct TerminalSequences {
  bool wrapsAtOnce = false;  // writing the last column moves the cursor on by itself
  int colours = 8;
  int width = 0;  // the size terminfo gives, 0 when it gives none
  int height = 0;
  std::string clear;
  std::string cursorAddress;
  std::string scrollRegion;
  std::string saveCursor;
  std::string restoreCursor;
  std::string hideCursor;
  std::string showCursor;
  std::string plain;
  std::string foreground;
  std::string background;
  std::string bold;
  std::string blink;
  std::string underline;
  std::string ring;
  std::string clearToEnd;
  std::string deleteLine;
  std::string insertLine;
  std::string cursorQuery;
};

inline bool Has(const std::string& capability) { return !capability.empty(); }

// A terminal whose cursor can be placed; any other is written like a redirected stream.
inline bool Addressable(const TerminalSequences& terminal) { return Has(terminal.cursorAddress); }

// Reads every capability the console uses from a terminfo entry, whatever its bytes were. A
// sequence with parameters that would not format them as numbers (a string conversion such
// as %s, a division by anything but a positive constant, a field too wide to be meant) is
// absent, so that a crafted entry can neither crash nor stall a run. A generic entry or a
// printing terminal's gives the standard sequences, as a TERM without an entry does.
TerminalSequences ReadCapabilities(const unibi_term& entry);

// The standard sequences, for a TERM that is unset or names no entry that can be read.
TerminalSequences StandardSequences();

// The sequences of $TERM, read from the terminfo database only when TERM names a terminal. An
// entry's file that is not a regular file (a FIFO, a directory, a device) is no entry, as a
// missing one is, and is never waited for.
TerminalSequences LookUpTerminal();

// A directory the terminfo database is looked for in, and whether an entry's file there that
// cannot be read ends the search (everywhere but in $TERMINFO), as unibilium looks.
struct TerminfoDirectory {
  std::string path;
  bool lastIfFound = true;
  bool operator==(const TerminfoDirectory&) const = default;
};

// Where an entry is looked for, in order, from the variables TERMINFO, HOME and TERMINFO_DIRS
// (each null when unset): $TERMINFO, then ~/.terminfo, then each directory of $TERMINFO_DIRS
// or, when it is unset, of unibilium's own list (`builtInDirectories`), empty ones skipped.
std::vector<TerminfoDirectory> TerminfoDirectories(const char* terminfo, const char* home,
                                                   const char* terminfoDirs,
                                                   std::string_view builtInDirectories);

// Appends sequences with parameters, formatted by terminfo's rules; lines and columns count
// from 1.
void AppendMoveTo(std::string& out, const TerminalSequences& terminal, int line, int column);
void AppendScrollRegion(std::string& out, const TerminalSequences& terminal, int top, int bottom);
void AppendColour(std::string& out, const std::string& sequence, int colour);

// How the terminal shows a PC colour (0-15, blinking 16-31): the ANSI colour, bright through
// the colours 8-15 where the terminal has 16, else through bold.
struct Rendition {
  int ansi = -1;
  bool bold = false;
  bool blink = false;
};
Rendition RenditionOf(int colour, int terminalColours);

}  // namespace quelb
