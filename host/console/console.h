// The console: everything the program says reaches the user through it, drawn in colour on the
// display when standard output is one (a terminal, or the Windows console), or written to the
// redirected stream as plain bytes with CR LF line ends. Both routes follow the rules of
// host/console/placing.h. The console is handed its target, so that a test can give it a pipe, a
// writer that fails or a display of its own.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/console/display.h"
#include "host/console/placing.h"
#include "host/system/error_sites.h"
#include "host/system/locale.h"
#include "host/system/writer.h"

namespace quelb {

class Console;

// Ends the run with a fatal run-time error; does not return. The console raises error 5 for a
// colour out of range and error 57 for a redirected write that fails with an I/O error.
using RunTimeErrorHandler = void (*)(Console& console, int number, ErrorSite site);

// How the console reaches its display.
enum class Route {
  kStream,         // a file or a pipe: the bytes of the text, CR LF line ends, no colour
  kPlainTerminal,  // a terminal that cannot place its cursor: written like a stream, but
                   // with stand-ins for the bytes that have no glyph of their own
  kDrawn,          // a display drawn by the placing rules, in colour: a terminal that places
                   // its cursor, or the Windows console
};

// What the console writes to and how.
struct ConsoleTarget {
  Writer* writer = nullptr;  // the stream's and the plain terminal's bytes
  Route route = Route::kStream;
  bool inputIsConsole = false;
  std::unique_ptr<Display> display;  // the drawn route's; 80 x 25 kept in memory otherwise
  Colours colours = Colours::kSent;
  // How the bytes above 0x7F are read and shown: asked once, at the first text whose glyphs
  // or cells depend on it. None reads one byte a glyph.
  EncodingQuery askEncoding = nullptr;
  RunTimeErrorHandler raise = nullptr;
};

class Console {
 public:
  explicit Console(ConsoleTarget target);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Prepares a drawn display: the text area scrolls alone and the cursor is hidden.
  void Start();

  [[nodiscard]] bool OutputIsConsole() const { return target_.route != Route::kStream; }
  [[nodiscard]] bool InputIsConsole() const { return target_.inputIsConsole; }
  // How the keys typed at the console are read: as characters of the locale's encoding, the
  // one its texts are read by, asked here if no text asked for it before.
  Encoding KeyEncoding() { return AskedEncoding(); }

  void ClearScreen();

  // Colours 0-15 are the PC text colours, 16-31 the same blinking. Any other value is an
  // illegal function call raised at `site`, and the colour stays as it was.
  void SetForeground(int colour, ErrorSite site);

  // Prints a text, first starting a new line when it does not fit in the rest of this one; the
  // position stays behind its last character, so that the next piece continues the line.
  void PrintText(std::string_view text);

  // PrintText, then a line end: of an empty text, just the line end, an empty line.
  void PrintLine(std::string_view text);

  // Lends the display: the bottom line free again, the cursor shown at the print position, the
  // attributes the display started with. Used before a child runs and at the end of the run.
  void Lend();

  // Takes the display back after a child: the size is read again, the print position
  // becomes where the child left the cursor, and the text area, hidden cursor and colour
  // (the display's own attributes under NO_COLOR) are set up again.
  void TakeBack();

  // After the program was stopped and went on (TakeContinued), takes the display back exactly
  // as after a child: the shell wrote on it meanwhile, and may have scrolled it, so the run
  // goes on below whatever it wrote. Every drawing operation does this first; the key
  // prompt's wait calls it when a signal interrupts it. Nothing when no stop came.
  void Resume();

  // Writes the bytes of an error report: plain ASCII lines ended by CR LF, which take no fit
  // check and no colour of their own. Each CR LF is a line end: on the last line of the text
  // area it scrolls, so the report always stays above the bottom line. A failing write is not
  // noticed.
  void WriteReport(std::string_view bytes);

 private:
  [[nodiscard]] bool Drawn() const { return target_.route == Route::kDrawn; }
  // The locale's encoding, asked the first time a text needs it.
  Encoding AskedEncoding();
  Encoding EncodingOf(std::string_view text);
  StandIns TerminalStandIns();
  // How `steps` are drawn: in the current colour, with the stand-ins of the character set
  // looked up only when a step needs them.
  Ink InkFor(const std::vector<DisplayStep>& steps);
  void Print(std::string_view text, Ending ending);
  void PrintOnStream(std::string_view text, Ending ending);
  // The routes' other paths, kept out of line so that a plain piece on the stream pays for no
  // frame of theirs: a piece that is not plain or too long for the console's buffer, placed
  // in a string; a piece on the display.
  [[gnu::noinline]] void PrintGrownOnStream(std::string_view text, Ending ending);
  [[gnu::noinline]] void PrintOnDisplay(std::string_view text, Ending ending);
  // After a child or a stop: the size read again, the print position where the display says
  // its cursor stands, and the text area, hidden cursor and colour set up again.
  void TakeDisplayBack();
  void Send(std::string_view bytes);

  ConsoleTarget target_;
  std::optional<Encoding> encoding_;
  DisplayState model_;
  int streamColumn_ = 1;
  int foreground_ = 7;
  // Kept from one operation to the next so that printing a piece allocates nothing once they
  // have grown: the stream's bytes of a piece that is not plain, and the display's steps.
  std::string out_;
  std::vector<DisplayStep> steps_;
  // The stream's bytes of a plain piece, which is what the program's own lines are: a
  // redirected run allocates nothing for them.
  std::array<char, 256> plainPiece_{};
};

}  // namespace quelb
