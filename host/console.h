// The console: everything the program says reaches the user through it, drawn on the terminal
// in colour when standard output is one, or written to the redirected stream as plain bytes
// with CR LF line ends. Both routes follow the rules of host/placing.h. The console is handed
// its target, so that a test can give it a pipe or a writer that fails.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/capabilities.h"
#include "host/error_report.h"
#include "host/placing.h"
#include "host/writer.h"

namespace quelb {

class Console;

// Ends the run with a fatal run-time error; does not return. The console raises error 5 for a
// colour out of range and error 57 for a redirected write that fails with an I/O error.
using RunTimeErrorHandler = void (*)(Console& console, int number, SourceSite where);

// How the console reaches its display.
enum class Route {
  kStream,         // a file or a pipe: the bytes of the text, CR LF line ends, no colour
  kPlainTerminal,  // a terminal that cannot place its cursor: written like a stream, but
                   // with stand-ins for the bytes that have no glyph of their own
  kDrawnTerminal,  // a terminal drawn by the placing rules, in colour
};

// Whether colours are sent to a drawn terminal: not at all when the user set NO_COLOR.
enum class Colours { kSent, kNone };

// How the bytes above 0x7F are shown: by the locale, looked up when a text first holds such a
// byte, or as the test says.
enum class CharacterSet { kFromLocale, kUtf8, kSingleByte };

// What the console writes to and how.
struct ConsoleTarget {
  Writer* writer = nullptr;
  Route route = Route::kStream;
  bool inputIsConsole = false;
  TerminalSequences terminal;  // a drawn terminal's sequences
  Geometry geometry;           // a drawn terminal's size; 80 x 25 kept in memory otherwise
  // How a drawn terminal's size is read again whenever the console takes the display back
  // and whenever it puts the terminal back; none: the size stays `geometry`.
  Geometry (*measure)(const TerminalSequences& terminal) = nullptr;
  Colours colours = Colours::kSent;
  CharacterSet characterSet = CharacterSet::kFromLocale;
  RunTimeErrorHandler raise = nullptr;
};

// The program's own target: standard output through `writer`, its route and the terminal's
// sequences and size as the system tells them.
ConsoleTarget DetectConsoleTarget(Writer& writer, RunTimeErrorHandler raise);

class Console {
 public:
  explicit Console(ConsoleTarget target);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Prepares a drawn terminal: the scroll region over the text area and the hidden cursor.
  void Start();

  [[nodiscard]] bool OutputIsConsole() const { return target_.route != Route::kStream; }
  [[nodiscard]] bool InputIsConsole() const { return target_.inputIsConsole; }
  [[nodiscard]] const DisplayState& Display() const { return display_; }

  void ClearScreen();

  // Colours 0-15 are the PC text colours, 16-31 the same blinking. Any other value is an
  // illegal function call, and the colour stays as it was; the report names the caller.
  void SetForeground(int colour, SourceSite where = SourceSite::Here());

  // Prints a text, first starting a new line when it does not fit in the rest of this one; the
  // position stays behind its last character, so that the next piece continues the line.
  void PrintText(std::string_view text);

  // PrintText, then a line end: of an empty text, just the line end, an empty line.
  void PrintLine(std::string_view text);

  // Lends the display: scroll region off, cursor shown at the print position, attributes reset.
  // Used before a child runs and at the end of the run.
  void Release();

  // Takes the display back after a child: the size is read again, the print position
  // becomes where the child left the cursor, and the scroll region, hidden cursor and colour
  // (the terminal's own attributes under NO_COLOR) are set again.
  void Reclaim();

  // After the program was stopped and went on (TakeContinued), takes the display back as
  // after a child, but goes on at the print position where it stopped. Every drawing
  // operation does this first; the key prompt's wait calls it when a signal interrupts it.
  // Nothing when no stop came.
  void Resume();

  // Writes the bytes of an error report: plain ASCII lines ended by CR LF, which take no fit
  // check and no colour of their own. Each CR LF is a line end: on the last line of the text
  // area it scrolls, so the report always stays above the bottom line. A failing write is not
  // noticed.
  void WriteReport(std::string_view bytes);

 private:
  // Where the terminal's own cursor stands, as far as the console knows.
  struct TerminalCursor {
    int line = 0;
    int column = 0;
    bool lineKnown = false;
    bool columnKnown = false;
  };

  [[nodiscard]] bool Drawn() const { return target_.route == Route::kDrawnTerminal; }
  Encoding EncodingOf(std::string_view text);
  StandIns TerminalStandIns();
  void Print(std::string_view text, Ending ending);
  void Send(const std::string& bytes);
  // Forgets everything the console told the terminal: after a reset, or a child.
  void Invalidate();
  void SyncAttributes(std::string& out);
  void HideCursor(std::string& out);
  void MoveCursor(Position to, std::string& out);
  void DrawGlyph(const DisplayStep& step, std::string& out);
  void DrawLineEnd(const DisplayStep& step, std::string& out);
  void DrawClear(std::string& out);
  void DrawSteps(const std::vector<DisplayStep>& steps, std::string& out);
  void AppendRegion(std::string& out, int bottom) const;
  void SetRegion(std::string& out) const;
  // The bytes that put the terminal back, their region reset over `height` lines.
  void AppendRestore(std::string& out, int height) const;
  // Hands the restore bytes to the signal handlers, sized at the moment they are sent.
  void KeepRestoreBytes();
  // Reads the terminal's size again; true when it changed.
  bool Remeasure();
  // The scroll region, the hidden cursor and the colour, after the terminal was put back.
  void SetUpAgain(std::string& out);

  ConsoleTarget target_;
  DisplayState display_;
  int streamColumn_ = 1;
  int foreground_ = 7;
  std::optional<bool> localeIsUtf8_;
  bool started_ = false;
  bool regionSet_ = false;
  TerminalCursor cursor_;
  std::optional<int> sentAttributes_;  // the colour the terminal was last given
  std::optional<bool> cursorHidden_;
  // Kept from one operation to the next so that printing a piece allocates nothing.
  std::string out_;
  std::vector<DisplayStep> steps_;
};

}  // namespace quelb
