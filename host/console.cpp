// The console's two routes: the terminal, told only the result of the placing rules, with
// its cursor, attribute and cursor visibility cached so that nothing is sent twice; and the
// redirected stream. Each operation hands its bytes to the kernel in one write.
#include "host/console.h"

#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "host/placing.h"
#include "host/run_end.h"
#include "host/terminal.h"

namespace quelb {
namespace {

// Where the terminal's own cursor stands, as far as the console knows.
struct TerminalCursor {
  int line = 0;
  int column = 0;
  bool lineKnown = false;
  bool columnKnown = false;
};

// The terminal's attributes are not known: after start-up, a reset or a child.
constexpr int kUnknownAttributes = -1;

struct ConsoleState {
  bool outputIsConsole = false;
  bool inputIsConsole = false;
  DisplayState display;
  int streamColumn = 1;
  int foreground = 7;
  bool noColour = false;
  std::optional<bool> localeIsUtf8;  // looked up when a text first needs it
  TerminalSequences terminal;
  bool regionSet = false;
  TerminalCursor cursor;
  int sentAttributes = kUnknownAttributes;  // the colour the terminal was last given
  bool cursorHidden = false;
  // Kept from one operation to the next so that printing a piece allocates nothing.
  std::string out;
  std::vector<DisplayStep> steps;
};

ConsoleState console;

// Standard output is a terminal the console draws on, rather than writes like a stream.
bool Drawn() { return console.outputIsConsole && console.terminal.addressable; }

bool LocaleIsUtf8() {
  if (!console.localeIsUtf8) {
    setlocale(LC_CTYPE, "");
    console.localeIsUtf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  }
  return *console.localeIsUtf8;
}

// The stand-ins a terminal shows for the bytes that have no glyph of their own.
StandIns TerminalStandIns() { return LocaleIsUtf8() ? StandIns::kCp437 : StandIns::kQuestionMark; }

// Only a text with bytes above 0x7F can hold a glyph wider than one byte, so only such a
// text needs the locale looked up.
bool TextIsUtf8(std::string_view text) {
  const bool high = std::any_of(text.begin(), text.end(),
                                [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
  return high && LocaleIsUtf8();
}

// The bytes of one operation, handed to the kernel in one write.
std::string& NewPiece() {
  console.out.clear();
  return console.out;
}

std::vector<DisplayStep>& NewSteps() {
  console.steps.clear();
  return console.steps;
}

void Send(const std::string& bytes) {
  if (bytes.empty()) return;
  if (!WriteAll(STDOUT_FILENO, bytes) && !console.outputIsConsole) RunTimeError(kDeviceIoError);
}

// Gives the terminal the attribute of the current colour, unless it already has it. The
// background is always black so that light text stays readable on any theme.
void SyncAttributes(std::string& out) {
  if (console.noColour || console.sentAttributes == console.foreground) return;
  const TerminalSequences& terminal = console.terminal;
  const Rendition wanted = RenditionOf(console.foreground, terminal.colours);
  Rendition sent;
  if (console.sentAttributes >= 0) sent = RenditionOf(console.sentAttributes, terminal.colours);
  // Bold and blink are only switched off by resetting everything.
  if (console.sentAttributes < 0 || (sent.bold && !wanted.bold) || (sent.blink && !wanted.blink)) {
    AppendSequence(out, terminal.plain);
    AppendColour(out, terminal.background, 0);
    sent = Rendition{};
  }
  if (wanted.ansi != sent.ansi) AppendColour(out, terminal.foreground, wanted.ansi);
  if (wanted.bold && !sent.bold) AppendSequence(out, terminal.bold);
  if (wanted.blink && !sent.blink) {
    AppendSequence(out, *terminal.blink != '\0' ? terminal.blink : terminal.underline);
  }
  console.sentAttributes = console.foreground;
}

void SetCursorHidden(bool hidden, std::string& out) {
  if (console.cursorHidden == hidden) return;
  AppendSequence(out, hidden ? console.terminal.hideCursor : console.terminal.showCursor);
  console.cursorHidden = hidden;
}

// Puts the terminal's cursor at `to`: not at all when it stands there, by CR and LF where
// they reach it, else by an address.
void MoveCursor(Position to, std::string& out) {
  TerminalCursor& cursor = console.cursor;
  const int column = std::min(to.column, console.display.geometry.width);
  if (cursor.lineKnown && cursor.line == to.line && cursor.columnKnown && cursor.column == column) {
    return;
  }
  if (cursor.lineKnown && column == 1 && cursor.line == to.line) {
    out += '\r';
  } else if (cursor.lineKnown && column == 1 && cursor.line + 1 == to.line &&
             to.line <= LastTextLine(console.display.geometry)) {
    out += "\r\n";
  } else {
    AppendMoveTo(out, console.terminal, to.line, column);
  }
  cursor = {to.line, column, true, true};
}

void DrawGlyph(const DisplayStep& step, std::string& out) {
  MoveCursor(step.at, out);
  SyncAttributes(out);
  const Glyph& glyph = step.glyph;
  const auto byte = static_cast<unsigned char>(glyph.bytes.front());
  if (glyph.shape == GlyphShape::kOwnBytes) {
    out += glyph.bytes;
  } else if (glyph.shape == GlyphShape::kStandIn) {
    out += StandInFor(byte, TerminalStandIns());
  } else {
    out += '?';
  }
  TerminalCursor& cursor = console.cursor;
  cursor.column += glyph.cells;
  if (cursor.column > console.display.geometry.width) {
    // The cursor waits at the margin, or has already moved on by itself.
    cursor.columnKnown = false;
    cursor.lineKnown = !console.terminal.wrapsAtOnce;
  }
}

void DrawLineEnd(const DisplayStep& step, std::string& out) {
  if (!step.scrolls) {
    MoveCursor(step.at, out);
    return;
  }
  SyncAttributes(out);  // the line scrolled in takes the current background
  TerminalCursor& cursor = console.cursor;
  const int last = LastTextLine(console.display.geometry);
  if (last == 1) {
    // A text area of one line scrolls by blanking that line.
    MoveCursor({1, 1}, out);
    AppendSequence(out, console.terminal.clearToEnd);
    return;
  }
  const TerminalSequences& terminal = console.terminal;
  if (!console.regionSet && *terminal.deleteLine != '\0' && *terminal.insertLine != '\0') {
    // Without a scroll region: line 1 taken out pulls everything below it up, and a line
    // put in above the bottom line takes that back down to where it was.
    AppendMoveTo(out, terminal, 1, 1);
    AppendSequence(out, terminal.deleteLine);
    AppendMoveTo(out, terminal, last, 1);
    AppendSequence(out, terminal.insertLine);
  } else {
    if (!cursor.lineKnown || cursor.line != last) AppendMoveTo(out, terminal, last, 1);
    out += "\r\n";
  }
  cursor = {last, 1, true, true};
}

void DrawClear(std::string& out) {
  SyncAttributes(out);
  AppendSequence(out, console.terminal.clear);
  console.cursor = {1, 1, true, true};
}

void DrawSteps(const std::vector<DisplayStep>& steps, std::string& out) {
  for (const DisplayStep& step : steps) {
    switch (step.kind) {
      case StepKind::kGlyph:
        DrawGlyph(step, out);
        break;
      case StepKind::kLineEnd:
        DrawLineEnd(step, out);
        break;
      case StepKind::kBell:
        AppendSequence(out, console.terminal.ring);
        break;
      case StepKind::kClear:
        DrawClear(out);
        break;
    }
  }
}

// The scroll region keeps printing and scrolling off the bottom line. csr homes the cursor
// on many terminals, so the cursor is saved around it.
void AppendRegion(std::string& out, int bottom) {
  AppendSequence(out, console.terminal.saveCursor);
  AppendScrollRegion(out, console.terminal, 1, bottom);
  AppendSequence(out, console.terminal.restoreCursor);
}

void SetRegion(std::string& out) {
  if (!console.regionSet) return;
  AppendRegion(out, LastTextLine(console.display.geometry));
}

void PrepareRestoreBytes() {
  std::string bytes;
  if (console.regionSet) AppendRegion(bytes, console.display.geometry.height);
  AppendSequence(bytes, console.terminal.showCursor);
  AppendSequence(bytes, console.terminal.plain);
  SetRestoreBytes(bytes);
}

void StartDrawing() {
  console.terminal = LookUpTerminal();
  if (!console.terminal.addressable) return;  // written like a redirected stream
  int width = 0;
  int height = 0;
  ReadTerminalSize(width, height);
  if (width <= 0) width = console.terminal.width > 0 ? console.terminal.width : 80;
  if (height <= 0) height = console.terminal.height > 0 ? console.terminal.height : 24;
  console.display.geometry = {std::max(width, 1), std::max(height, 2)};
  console.regionSet = height >= 3 && *console.terminal.scrollRegion != '\0';
  PrepareRestoreBytes();
  std::string& out = NewPiece();
  SetRegion(out);
  SetCursorHidden(true, out);
  Send(out);
}

void Print(std::string_view text, bool endLine) {
  const bool utf8 = TextIsUtf8(text);
  std::string& out = NewPiece();
  if (!Drawn()) {
    // A terminal written like a stream still gets no raw control byte.
    const StandIns standIns = console.outputIsConsole ? TerminalStandIns() : StandIns::kNone;
    PlaceOnStream(console.streamColumn, text, endLine, utf8, out, standIns);
    Send(out);
    return;
  }
  std::vector<DisplayStep>& steps = NewSteps();
  PlaceOnDisplay(console.display, text, endLine, utf8, steps);
  DrawSteps(steps, out);
  Send(out);
}

}  // namespace

void StartConsole() {
  console.outputIsConsole = isatty(STDOUT_FILENO) == 1;
  console.inputIsConsole = isatty(STDIN_FILENO) == 1;
  const char* noColour = getenv("NO_COLOR");
  console.noColour = noColour != nullptr && *noColour != '\0';
  if (console.outputIsConsole) StartDrawing();
}

bool OutputIsConsole() { return console.outputIsConsole; }
bool InputIsConsole() { return console.inputIsConsole; }

void ClearScreen() {
  std::vector<DisplayStep>& steps = NewSteps();
  PlaceClear(console.display, steps);
  if (!Drawn()) return;
  std::string& out = NewPiece();
  DrawSteps(steps, out);
  Send(out);
}

void SetForeground(int colour, const char* file, unsigned line) {
  if (colour < 0 || colour > 31) RunTimeError(kIllegalFunctionCall, file, line);
  console.foreground = colour;
}

void PrintText(std::string_view text) { Print(text, false); }
void PrintLine(std::string_view text) { Print(text, true); }

void ReleaseConsole() {
  if (!Drawn()) return;
  std::string& out = NewPiece();
  MoveCursor(console.display.position, out);
  out += RestoreBytes();
  console.sentAttributes = kUnknownAttributes;
  console.cursorHidden = false;
  Send(out);
}

void ReclaimConsole() {
  if (!Drawn()) return;
  std::string& out = NewPiece();
  const Geometry& geometry = console.display.geometry;
  const std::optional<Position> reported = QueryCursorPosition(console.terminal);
  Position& position = console.display.position;
  if (reported) {
    position = {std::clamp(reported->line, 1, geometry.height),
                std::clamp(reported->column, 1, geometry.width)};
    console.cursor = {position.line, position.column, true, true};
  } else {
    // Without an answer the console goes on at column 1 of the text area's last line; the
    // cursor, wherever the child left it, is placed there before anything more is drawn.
    position = {LastTextLine(console.display.geometry), 1};
    console.cursor = {};
  }
  console.cursorHidden = false;
  console.sentAttributes = kUnknownAttributes;
  SetRegion(out);
  SetCursorHidden(true, out);
  SyncAttributes(out);
  if (position.line == geometry.height) {
    std::vector<DisplayStep>& steps = NewSteps();
    PlaceLineEnd(console.display, steps);
    DrawSteps(steps, out);
  }
  Send(out);
}

void WriteReport(std::string_view bytes) {
  // Its own buffers: a report may be raised while a piece is being sent.
  std::string out;
  if (Drawn()) {
    // Each CR LF is a line end of the display, so that the terminal, with or without a
    // scroll region, and the console agree on where the report ends.
    std::vector<DisplayStep> steps;
    for (size_t at = 0; at < bytes.size();) {
      const size_t end = std::min(bytes.find("\r\n", at), bytes.size());
      PlaceOnDisplay(console.display, bytes.substr(at, end - at), end < bytes.size(), false, steps);
      at = end + 2;
    }
    DrawSteps(steps, out);
  } else {
    out = bytes;
  }
  WriteAll(STDOUT_FILENO, out);  // a failing report is not noticed
  console.streamColumn = 1;
}

}  // namespace quelb
