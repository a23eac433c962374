// The console's two routes: the terminal, told only the result of the placing rules, with
// its cursor, attribute and cursor visibility cached so that nothing is sent twice; and the
// redirected stream. Each operation hands its bytes to the writer in one write.
#include "host/console.h"

#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "host/cursor_query.h"
#include "host/error_report.h"
#include "host/terminal.h"

namespace quelb {
namespace {

// The size of a terminal that tells none.
constexpr Geometry kUntoldGeometry = {80, 24};

// Only a text with bytes above 0x7F can hold a glyph wider than one byte.
bool HasHighBytes(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
}

bool LocaleIsUtf8() {
  setlocale(LC_CTYPE, "");
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

Geometry DrawnGeometry(const TerminalSequences& terminal) {
  const TerminalSize size = ReadTerminalSize(STDOUT_FILENO);
  const int width = size.width > 0       ? size.width
                    : terminal.width > 0 ? terminal.width
                                         : kUntoldGeometry.width;
  const int height = size.height > 0       ? size.height
                     : terminal.height > 0 ? terminal.height
                                           : kUntoldGeometry.height;
  return {std::max(width, 1), std::max(height, 2)};
}

}  // namespace

ConsoleTarget DetectConsoleTarget(Writer& writer, RunTimeErrorHandler raise) {
  ConsoleTarget target{.writer = &writer, .raise = raise};
  target.inputIsConsole = isatty(STDIN_FILENO) == 1;
  const char* noColour = getenv("NO_COLOR");
  if (noColour != nullptr && *noColour != '\0') target.colours = Colours::kNone;
  if (isatty(STDOUT_FILENO) != 1) return target;
  target.terminal = LookUpTerminal();
  if (!Addressable(target.terminal)) {
    target.route = Route::kPlainTerminal;
    return target;
  }
  target.route = Route::kDrawnTerminal;
  target.geometry = DrawnGeometry(target.terminal);
  target.measure = DrawnGeometry;
  return target;
}

Console::Console(ConsoleTarget target) : target_(std::move(target)) {
  if (Drawn()) display_.geometry = target_.geometry;
}

void Console::Start() {
  if (!Drawn()) return;
  started_ = true;
  regionSet_ = display_.geometry.height >= 3 && Has(target_.terminal.scrollRegion);
  KeepRestoreBytes();
  std::string& out = out_;
  out.clear();
  SetRegion(out);
  HideCursor(out);
  Send(out);
}

Encoding Console::EncodingOf(std::string_view text) {
  if (!HasHighBytes(text)) return Encoding::kSingleByte;
  switch (target_.characterSet) {
    case CharacterSet::kUtf8:
      return Encoding::kUtf8;
    case CharacterSet::kSingleByte:
      return Encoding::kSingleByte;
    case CharacterSet::kFromLocale:
      break;
  }
  if (!localeIsUtf8_) localeIsUtf8_ = LocaleIsUtf8();
  return *localeIsUtf8_ ? Encoding::kUtf8 : Encoding::kSingleByte;
}

// The stand-ins a terminal shows for the bytes that have no glyph of their own.
StandIns Console::TerminalStandIns() {
  // Any high byte asks the character set.
  return EncodingOf("\x80") == Encoding::kUtf8 ? StandIns::kCp437 : StandIns::kQuestionMark;
}

void Console::Send(const std::string& bytes) {
  if (bytes.empty()) return;
  const int error = target_.writer->Write(bytes);
  if (error == EIO && target_.route == Route::kStream) {
    target_.raise(*this, kDeviceIoError, SourceSite::Here());
  }
}

void Console::Invalidate() {
  cursor_ = {};
  sentAttributes_.reset();
  cursorHidden_.reset();
}

// Gives the terminal the attribute of the current colour, unless it already has it. The
// background is always black so that light text stays readable on any theme.
void Console::SyncAttributes(std::string& out) {
  if (target_.colours == Colours::kNone || sentAttributes_ == foreground_) return;
  const TerminalSequences& terminal = target_.terminal;
  const Rendition wanted = RenditionOf(foreground_, terminal.colours);
  Rendition sent;
  if (sentAttributes_) sent = RenditionOf(*sentAttributes_, terminal.colours);
  // Bold and blink are only switched off by resetting everything.
  if (!sentAttributes_ || (sent.bold && !wanted.bold) || (sent.blink && !wanted.blink)) {
    out += terminal.plain;
    AppendColour(out, terminal, terminal.background, 0);
    sent = Rendition{};
  }
  if (wanted.ansi != sent.ansi) AppendColour(out, terminal, terminal.foreground, wanted.ansi);
  if (wanted.bold && !sent.bold) out += terminal.bold;
  if (wanted.blink && !sent.blink) out += Has(terminal.blink) ? terminal.blink : terminal.underline;
  sentAttributes_ = foreground_;
}

void Console::HideCursor(std::string& out) {
  if (cursorHidden_ == true) return;
  out += target_.terminal.hideCursor;
  cursorHidden_ = true;
}

// Puts the terminal's cursor at `to`: not at all when it stands there, by CR and LF where
// they reach it, else by an address.
void Console::MoveCursor(Position to, std::string& out) {
  TerminalCursor& cursor = cursor_;
  const int column = std::min(to.column, display_.geometry.width);
  if (cursor.lineKnown && cursor.line == to.line && cursor.columnKnown && cursor.column == column) {
    return;
  }
  if (cursor.lineKnown && column == 1 && cursor.line == to.line) {
    out += '\r';
  } else if (cursor.lineKnown && column == 1 && cursor.line + 1 == to.line &&
             to.line <= LastTextLine(display_.geometry)) {
    out += "\r\n";
  } else {
    AppendMoveTo(out, target_.terminal, to.line, column);
  }
  cursor = {to.line, column, true, true};
}

void Console::DrawGlyph(const DisplayStep& step, std::string& out) {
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
  cursor_.column += glyph.cells;
  if (cursor_.column > display_.geometry.width) {
    // The cursor waits at the margin, or has already moved on by itself.
    cursor_.columnKnown = false;
    cursor_.lineKnown = !target_.terminal.wrapsAtOnce;
  }
}

void Console::DrawLineEnd(const DisplayStep& step, std::string& out) {
  if (!step.scrolls) {
    MoveCursor(step.at, out);
    return;
  }
  SyncAttributes(out);  // the line scrolled in takes the current background
  const int last = LastTextLine(display_.geometry);
  const TerminalSequences& terminal = target_.terminal;
  if (last == 1) {
    // A text area of one line scrolls by blanking that line.
    MoveCursor({1, 1}, out);
    out += terminal.clearToEnd;
    return;
  }
  if (!regionSet_ && Has(terminal.deleteLine) && Has(terminal.insertLine)) {
    // Without a scroll region: line 1 taken out pulls everything below it up, and a line
    // put in above the bottom line takes that back down to where it was.
    AppendMoveTo(out, terminal, 1, 1);
    out += terminal.deleteLine;
    AppendMoveTo(out, terminal, last, 1);
    out += terminal.insertLine;
  } else {
    if (!cursor_.lineKnown || cursor_.line != last) AppendMoveTo(out, terminal, last, 1);
    out += "\r\n";
  }
  cursor_ = {last, 1, true, true};
}

void Console::DrawClear(std::string& out) {
  SyncAttributes(out);
  out += target_.terminal.clear;
  cursor_ = {1, 1, true, true};
}

void Console::DrawSteps(const std::vector<DisplayStep>& steps, std::string& out) {
  for (const DisplayStep& step : steps) {
    switch (step.kind) {
      case StepKind::kGlyph:
        DrawGlyph(step, out);
        break;
      case StepKind::kLineEnd:
        DrawLineEnd(step, out);
        break;
      case StepKind::kBell:
        out += target_.terminal.ring;
        break;
      case StepKind::kClear:
        DrawClear(out);
        break;
    }
  }
}

// The scroll region keeps printing and scrolling off the bottom line. csr homes the cursor
// on many terminals, so the cursor is saved around it.
void Console::AppendRegion(std::string& out, int bottom) const {
  out += target_.terminal.saveCursor;
  AppendScrollRegion(out, target_.terminal, 1, bottom);
  out += target_.terminal.restoreCursor;
}

void Console::SetRegion(std::string& out) const {
  if (regionSet_) AppendRegion(out, LastTextLine(display_.geometry));
}

void Console::AppendRestore(std::string& out, int height) const {
  if (regionSet_) AppendRegion(out, height);
  out += target_.terminal.showCursor;
  out += target_.terminal.plain;
}

void Console::KeepRestoreBytes() {
  // A signal handler cannot format with terminfo: the bytes are formatted once with a
  // stand-in height and split around it, and the handler puts the height of the moment in.
  constexpr std::string_view kStandIn = "99999";
  std::string bytes;
  AppendRestore(bytes, 99999);
  const size_t at = bytes.find(kStandIn);
  if (!regionSet_ || at == std::string::npos || bytes.rfind(kStandIn) != at) {
    bytes.clear();
    AppendRestore(bytes, display_.geometry.height);
    SetRestoreBytes(bytes);
    return;
  }
  SetRestoreBytes(std::string_view(bytes).substr(0, at),
                  std::string_view(bytes).substr(at + kStandIn.size()), display_.geometry.height);
}

bool Console::Remeasure() {
  if (target_.measure == nullptr) return false;
  const Geometry now = target_.measure(target_.terminal);
  Geometry& geometry = display_.geometry;
  if (now.width == geometry.width && now.height == geometry.height) return false;
  geometry = now;
  if (started_) {
    regionSet_ = geometry.height >= 3 && Has(target_.terminal.scrollRegion);
    KeepRestoreBytes();
  }
  return true;
}

void Console::SetUpAgain(std::string& out) {
  SetRegion(out);
  HideCursor(out);
  // A child may have left colours of its own: under NO_COLOR the terminal's own come back.
  if (target_.colours == Colours::kNone) {
    out += target_.terminal.plain;
  } else {
    SyncAttributes(out);
  }
}

void Console::Print(std::string_view text, Ending ending) {
  Resume();
  const Encoding encoding = EncodingOf(text);
  std::string& out = out_;
  out.clear();
  if (!Drawn()) {
    // A terminal written like a stream still gets no raw control byte.
    const StandIns standIns = OutputIsConsole() ? TerminalStandIns() : StandIns::kNone;
    PlaceOnStream(streamColumn_, text, ending, encoding, out, standIns);
    Send(out);
    return;
  }
  steps_.clear();
  PlaceOnDisplay(display_, text, ending, encoding, steps_);
  DrawSteps(steps_, out);
  Send(out);
}

void Console::ClearScreen() {
  Resume();
  steps_.clear();
  PlaceClear(display_, steps_);
  if (!Drawn()) return;
  out_.clear();
  DrawSteps(steps_, out_);
  Send(out_);
}

void Console::SetForeground(int colour, SourceSite where) {
  if (colour < 0 || colour > 31) target_.raise(*this, kIllegalFunctionCall, where);
  foreground_ = colour;
}

void Console::PrintText(std::string_view text) { Print(text, Ending::kStayOnLine); }
void Console::PrintLine(std::string_view text) { Print(text, Ending::kEndLine); }

void Console::Release() {
  if (!Drawn()) return;
  Resume();
  // From here on a stop is the child's or, at the end, nothing the program must undo.
  LendStopSignals();
  // The picture of the screen stays as it is (the cursor was last placed on it), but the
  // region reset covers the screen as it is now.
  const int height = target_.measure != nullptr ? target_.measure(target_.terminal).height
                                                : display_.geometry.height;
  out_.clear();
  MoveCursor(display_.position, out_);
  AppendRestore(out_, height);
  Invalidate();
  Send(out_);
}

void Console::Resume() {
  if (!Drawn() || !TakeContinued()) return;
  Remeasure();
  Position& position = display_.position;
  position.line = std::min(position.line, LastTextLine(display_.geometry));
  position.column = std::min(position.column, display_.geometry.width + 1);
  // The terminal was put back and the shell wrote on it: nothing it was told still holds,
  // and the next drawing places the cursor by its address.
  Invalidate();
  std::string out;  // its own: a stop may come while a piece is being sent
  SetUpAgain(out);
  Send(out);
}

void Console::Reclaim() {
  if (!Drawn()) return;
  TakeBackStopSignals();
  TakeContinued();  // everything is set up again below
  Remeasure();
  const Geometry& geometry = display_.geometry;
  const std::optional<Position> reported = QueryCursorPosition(target_.terminal);
  Position& position = display_.position;
  Invalidate();
  if (reported) {
    position = {std::clamp(reported->line, 1, geometry.height),
                std::clamp(reported->column, 1, geometry.width)};
    cursor_ = {position.line, position.column, true, true};
  } else {
    // Without an answer the console goes on at column 1 of the text area's last line; the
    // cursor, wherever the child left it, is placed there before anything more is drawn.
    position = {LastTextLine(geometry), 1};
  }
  out_.clear();
  SetUpAgain(out_);
  if (position.line == geometry.height) {
    steps_.clear();
    PlaceLineEnd(display_, steps_);
    DrawSteps(steps_, out_);
  }
  Send(out_);
}

void Console::WriteReport(std::string_view bytes) {
  Resume();
  // Its own buffers: a report may be raised while a piece is being sent.
  std::string out;
  if (Drawn()) {
    // Each CR LF is a line end of the display, so that the terminal, with or without a
    // scroll region, and the console agree on where the report ends.
    std::vector<DisplayStep> steps;
    for (size_t at = 0; at < bytes.size();) {
      const size_t end = std::min(bytes.find("\r\n", at), bytes.size());
      const Ending ending = end < bytes.size() ? Ending::kEndLine : Ending::kStayOnLine;
      PlaceOnDisplay(display_, bytes.substr(at, end - at), ending, Encoding::kSingleByte, steps);
      at = end + 2;
    }
    DrawSteps(steps, out);
  } else {
    out = bytes;
  }
  target_.writer->Write(out);  // a failing report is not noticed
  streamColumn_ = 1;
}

}  // namespace quelb
