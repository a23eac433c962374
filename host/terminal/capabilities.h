// The terminal's capabilities: the escape sequences and numbers the console uses, read from
// terminfo for $TERM by one table, or the standard ECMA-48 ones. An absent capability is ""
// and asked with Has; padding, which only slow terminals need, is stripped when it is read.
#pragma once

#include <string>

namespace quelb {

// Formats a sequence with up to two parameters; null when it cannot be formatted.
using FormatSequence = const char* (*)(const char* sequence, int first, int second);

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
  // terminfo's own formatting for its sequences; null: the program's own, which knows the
  // parameters of the standard sequences.
  FormatSequence format = nullptr;
};

inline bool Has(const std::string& capability) { return !capability.empty(); }

// A terminal whose cursor can be placed; any other is written like a redirected stream.
inline bool Addressable(const TerminalSequences& terminal) { return Has(terminal.cursorAddress); }

// Where capabilities come from: terminfo for the program, a table of a test's own in tests.
class CapabilitySource {
 public:
  CapabilitySource() = default;
  CapabilitySource(const CapabilitySource&) = delete;
  CapabilitySource& operator=(const CapabilitySource&) = delete;
  virtual ~CapabilitySource() = default;

  // A string capability, null when the terminal has none.
  virtual const char* String(const char* name) = 0;
  // A number capability, negative when the terminal has none.
  virtual int Number(const char* name) = 0;
  virtual bool Flag(const char* name) = 0;
};

// Reads every capability the console uses from `source`; `format` formats them.
TerminalSequences ReadCapabilities(CapabilitySource& source, FormatSequence format);

// The standard sequences, for a TERM that terminfo does not know or a system without it.
TerminalSequences StandardSequences();

// The sequences of $TERM. terminfo's library is loaded here, and only here, and only when TERM
// names a terminal, so that a redirected run, the common case in scripts, and a terminal
// without TERM do not pay for loading it.
TerminalSequences LookUpTerminal();

// Appends sequences with parameters; lines and columns count from 1.
void AppendMoveTo(std::string& out, const TerminalSequences& terminal, int line, int column);
void AppendScrollRegion(std::string& out, const TerminalSequences& terminal, int top, int bottom);
void AppendColour(std::string& out, const TerminalSequences& terminal, const std::string& sequence,
                  int colour);

// How the terminal shows a PC colour (0-15, blinking 16-31): the ANSI colour, bright through
// the colours 8-15 where the terminal has 16, else through bold.
struct Rendition {
  int ansi = -1;
  bool bold = false;
  bool blink = false;
};
Rendition RenditionOf(int colour, int terminalColours);

}  // namespace quelb
