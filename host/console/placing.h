// The console's placing rules: where each byte of a printed text lands on the display, and
// what the redirected stream receives for it. Plain functions over plain values; the terminal
// and the stream are only told the result, so both routes follow exactly these rules.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/utf8.h"

namespace quelb {

// The display's size in cells. The text area is lines 1 to height-1; line `height` is the
// bottom line, which printing and scrolling never touch. height is at least 2.
struct Geometry {
  int width = 80;
  int height = 25;
};

// Lines and columns count from 1; column width+1 means the line's last cell was just written.
struct Position {
  int line = 1;
  int column = 1;
};

struct DisplayState {
  Geometry geometry;
  Position position;
};

// How a glyph is shown: its own bytes, the stand-in for a byte that has no glyph of its own
// (the CP437 picture in a UTF-8 locale, "?" elsewhere), or "?" for a glyph wider than the line.
enum class GlyphShape { kOwnBytes, kStandIn, kQuestionMark };

// The smallest piece of a text that is placed as a whole.
struct Glyph {
  std::string_view bytes;
  int cells = 1;
  GlyphShape shape = GlyphShape::kOwnBytes;
};

enum class StepKind { kGlyph, kLineEnd, kBell, kClear };

// Whether a printed text ends its line: PrintLine does, PrintText leaves the position behind
// the text's last character.
enum class Ending { kStayOnLine, kEndLine };

// One thing the display must be told. Moves that place nothing (tabs aside, the cursor bytes
// 0x0B and 0x1C-0x1F) need no step: the next glyph's position, or the final one, carries them.
// A kGlyph step of PlacePlainOnDisplay holds a run of plain glyphs side by side on one line,
// one cell each: drawn as one, it shows what its glyphs drawn one by one show.
struct DisplayStep {
  StepKind kind = StepKind::kGlyph;
  Position at;           // kGlyph: its first cell; kLineEnd: the position after it
  int fromLine = 0;      // kLineEnd: the line it was made on
  bool scrolls = false;  // kLineEnd: the text area scrolled up by one line
  Glyph glyph;           // kGlyph
};

// The next tab stop (9, 17, 25, ...) after `column`.
int NextTabStop(int column);

// The last line of the text area, above the bottom line.
int LastTextLine(const Geometry& geometry);

// The fit check: whether a text `length` cells long, printed at `column`, must start on a new
// line. A text never starts a new line from column 1, however long it is.
bool NeedsLineEndFirst(int column, int width, int length);

// Whether the text holds a byte above 0x7F: only such a text can hold a glyph wider than one
// byte, or one whose showing depends on the character set.
bool HasHighBytes(std::string_view text);

// The text's length in cells as the fit check counts it: every byte that is not part of a
// wider glyph counts one.
int MeasureText(std::string_view text, Encoding encoding);

// A line end on the display: column 1 of the next line, scrolling the text area when the
// position is on its last line or on the bottom line.
void PlaceLineEnd(DisplayState& display, std::vector<DisplayStep>& steps);

// Blanks the whole display and puts the position at line 1, column 1.
void PlaceClear(DisplayState& display, std::vector<DisplayStep>& steps);

// PlaceClear of a display kept in memory only, which is told nothing.
void ClearUndrawn(DisplayState& display);

// Places a printed text (and, for a printed line, its line end) on the display.
void PlaceOnDisplay(DisplayState& display, std::string_view text, Ending ending, Encoding encoding,
                    std::vector<DisplayStep>& steps);

// PlaceOnDisplay of a plain text (IsPlainText): the same line ends and final position, with
// the glyphs that share a line in one step, whose bytes are theirs and whose cells are their
// number.
void PlacePlainOnDisplay(DisplayState& display, std::string_view text, Ending ending,
                         std::vector<DisplayStep>& steps);

// How the bytes without a glyph of their own reach a stream: unchanged into a file or a
// pipe; as their stand-in on a terminal that is written like a stream, so that no text can
// send control sequences to it.
enum class StandIns { kNone, kCp437, kQuestionMark };

// The stand-in shown for a byte without a glyph of its own: its CP437 picture as UTF-8, or "?".
std::string_view StandInFor(unsigned char byte, StandIns standIns);

// The redirected stream's bytes for a printed text: the text unchanged but for CR and LF
// (each CR LF) and NUL (dropped), after a CR LF when the text does not fit in the 80-column
// line; `column` follows what was written. With stand-ins, the bytes that have no glyph of
// their own, tab and bell aside, are written as their stand-in.
void PlaceOnStream(int& column, std::string_view text, Ending ending, Encoding encoding,
                   std::string& bytes, StandIns standIns = StandIns::kNone);

// The width the fit check uses for the redirected stream.
inline constexpr int kStreamWidth = 80;

// Whether every byte of the text is plain, 0x20 to 0x7E: a glyph of one cell by itself in
// every locale, which the stream takes unchanged and which needs no stand-in.
bool IsPlainText(std::string_view text);

// The bytes PlacePlainOnStream may add to a text: a line end before it and one after it.
inline constexpr size_t kPlainStreamLineEnds = 4;

// What PlacePlainOnStream gives for a text that is not plain.
inline constexpr size_t kNotPlain = static_cast<size_t>(-1);

// PlaceOnStream of a plain text (IsPlainText) into `bytes`, which has room for the text and
// kPlainStreamLineEnds more: the same bytes and column, without a string to grow. The text is
// checked as it is copied: gives the number of bytes written, or kNotPlain, with `column` as
// it was, for a text that is not plain. (A bare number, as the caller's test of it is on the
// path of every piece of a redirected run.)
size_t PlacePlainOnStream(int& column, std::string_view text, Ending ending, std::span<char> bytes);

}  // namespace quelb
