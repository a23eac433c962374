// The terminal is told only the result of the placing rules. What it was told last (its
// cursor, its attribute, whether the cursor is hidden) is kept so that nothing is sent twice,
// and forgotten whenever someone else may have written on it.
#include "host/terminal/terminal_display.h"

#include <algorithm>
#include <string_view>

#include "host/terminal/job_control.h"
#include "host/terminal/terminal_restore.h"

namespace quelb {
namespace {

// A height no terminal has, formatted into the bytes a handler sends and cut out again there.
constexpr int kStandInHeight = 99999;
constexpr std::string_view kStandIn = "99999";

// Whether the terminal's scroll region is the ECMA-48 one, which ESC [ r resets to the whole
// screen, however large the screen is when the terminal reads it.
bool ResetsWholeRegion(const TerminalSequences& terminal) {
  std::string region;
  AppendScrollRegion(region, terminal, 1, kStandInHeight);
  return region == "\033[1;99999r";
}

}  // namespace

TerminalDisplay::TerminalDisplay(Writer& writer, DrawnTerminal terminal, Colours colours)
    : writer_(writer),
      terminal_(std::move(terminal.terminal)),
      geometry_(terminal.geometry),
      measure_(terminal.measure),
      askCursor_(terminal.askCursor),
      colours_(colours),
      resetsWholeRegion_(ResetsWholeRegion(terminal_)),
      savesCursor_(Has(terminal_.saveCursor) && Has(terminal_.restoreCursor)) {}

void TerminalDisplay::Start() {
  started_ = true;
  regionSet_ = geometry_.height >= 3 && Has(terminal_.scrollRegion);
  KeepRestoreBytes();
  SetRegion();
  HideCursor();
}

void TerminalDisplay::Flush() {
  if (out_.empty()) return;
  // The handlers' bytes place the cursor again where the piece leaves it, before a stop at its
  // end can send them.
  if (regionSet_ && !savesCursor_) KeepRestoreBytes();
  WriteWholePiece(writer_, out_);  // a terminal that takes no more is not noticed
  out_.clear();
}

void TerminalDisplay::Forget(std::optional<Position> cursor) {
  cursor_ = {};
  if (cursor) cursor_ = {cursor->line, cursor->column, true, true};
  sentAttributes_.reset();
  cursorHidden_.reset();
}

// Gives the terminal the attribute of `colour`, unless it already has it. The background is
// always black so that light text stays readable on any theme.
void TerminalDisplay::SyncAttributes(int colour) {
  if (colours_ == Colours::kNone || sentAttributes_ == colour) return;
  const Rendition wanted = RenditionOf(colour, terminal_.colours);
  Rendition sent;
  if (sentAttributes_) sent = RenditionOf(*sentAttributes_, terminal_.colours);
  // Bold and blink are only switched off by resetting everything.
  if (!sentAttributes_ || (sent.bold && !wanted.bold) || (sent.blink && !wanted.blink)) {
    out_ += terminal_.plain;
    AppendColour(out_, terminal_.background, 0);
    sent = Rendition{};
  }
  if (wanted.ansi != sent.ansi) AppendColour(out_, terminal_.foreground, wanted.ansi);
  if (wanted.bold && !sent.bold) out_ += terminal_.bold;
  if (wanted.blink && !sent.blink) {
    out_ += Has(terminal_.blink) ? terminal_.blink : terminal_.underline;
  }
  sentAttributes_ = colour;
}

void TerminalDisplay::HideCursor() {
  if (cursorHidden_ == true) return;
  out_ += terminal_.hideCursor;
  cursorHidden_ = true;
}

// Puts the terminal's cursor at `to`: not at all when it stands there, by CR and LF where
// they reach it, else by an address.
void TerminalDisplay::MoveCursor(Position to) {
  TerminalCursor& cursor = cursor_;
  const int column = std::min(to.column, geometry_.width);
  if (cursor.lineKnown && cursor.line == to.line && cursor.columnKnown && cursor.column == column) {
    return;
  }
  if (cursor.lineKnown && column == 1 && cursor.line == to.line) {
    out_ += '\r';
  } else if (cursor.lineKnown && column == 1 && cursor.line + 1 == to.line &&
             to.line <= LastTextLine(geometry_)) {
    out_ += "\r\n";
  } else {
    AppendMoveTo(out_, terminal_, to.line, column);
  }
  cursor = {to.line, column, true, true};
}

void TerminalDisplay::DrawGlyph(const DisplayStep& step, const Ink& ink) {
  MoveCursor(step.at);
  SyncAttributes(ink.colour);
  const Glyph& glyph = step.glyph;
  const auto byte = static_cast<unsigned char>(glyph.bytes.front());
  if (glyph.shape == GlyphShape::kOwnBytes) {
    out_ += glyph.bytes;
  } else if (glyph.shape == GlyphShape::kStandIn) {
    out_ += StandInFor(byte, ink.standIns);
  } else {
    out_ += '?';
  }
  cursor_.column += glyph.cells;
  if (cursor_.column > geometry_.width) {
    // The cursor waits at the margin, or has already moved on by itself.
    cursor_.columnKnown = false;
    cursor_.lineKnown = !terminal_.wrapsAtOnce;
  }
}

void TerminalDisplay::DrawLineEnd(const DisplayStep& step, int colour) {
  if (!step.scrolls) {
    MoveCursor(step.at);
    return;
  }
  SyncAttributes(colour);  // the line scrolled in takes the current background
  const int last = LastTextLine(geometry_);
  if (last == 1) {
    // A text area of one line scrolls by blanking that line.
    MoveCursor({1, 1});
    out_ += terminal_.clearToEnd;
    return;
  }
  if (!regionSet_ && Has(terminal_.deleteLine) && Has(terminal_.insertLine)) {
    // Without a scroll region: line 1 taken out pulls everything below it up, and a line
    // put in above the bottom line takes that back down to where it was.
    AppendMoveTo(out_, terminal_, 1, 1);
    out_ += terminal_.deleteLine;
    AppendMoveTo(out_, terminal_, last, 1);
    out_ += terminal_.insertLine;
  } else {
    if (!cursor_.lineKnown || cursor_.line != last) AppendMoveTo(out_, terminal_, last, 1);
    out_ += "\r\n";
  }
  cursor_ = {last, 1, true, true};
}

void TerminalDisplay::DrawClear(int colour) {
  SyncAttributes(colour);
  out_ += terminal_.clear;
  cursor_ = {1, 1, true, true};
}

void TerminalDisplay::Draw(std::span<const DisplayStep> steps, const Ink& ink) {
  for (const DisplayStep& step : steps) {
    switch (step.kind) {
      case StepKind::kGlyph:
        DrawGlyph(step, ink);
        break;
      case StepKind::kLineEnd:
        DrawLineEnd(step, ink.colour);
        break;
      case StepKind::kBell:
        out_ += terminal_.ring;
        break;
      case StepKind::kClear:
        DrawClear(ink.colour);
        break;
    }
  }
}

// The scroll region keeps printing and scrolling off the bottom line. csr homes the cursor
// on many terminals, so the cursor is saved around it, or placed again where the display knows
// it stands on a terminal that cannot save it.
void TerminalDisplay::AppendRegion(std::string& out, int bottom) const {
  out += terminal_.saveCursor;
  AppendScrollRegion(out, terminal_, 1, bottom);
  out += terminal_.restoreCursor;
  if (!savesCursor_) AppendKnownCursor(out);
}

// The cursor where the display knows it stands: at the margin, in the last column. Nothing
// where the display does not know its line; the next glyph addresses it then.
void TerminalDisplay::AppendKnownCursor(std::string& out) const {
  if (!cursor_.lineKnown) return;
  AppendMoveTo(out, terminal_, cursor_.line,
               cursor_.columnKnown ? std::min(cursor_.column, geometry_.width) : geometry_.width);
}

void TerminalDisplay::SetRegion() {
  if (regionSet_) AppendRegion(out_, LastTextLine(geometry_));
}

void TerminalDisplay::AppendRestore(std::string& out, int height) const {
  if (regionSet_ && resetsWholeRegion_) {
    // Named by no height, the reset covers the screen even when the window grows while the
    // bytes are still on their way.
    out += terminal_.saveCursor;
    out += "\033[r";
    out += terminal_.restoreCursor;
    if (!savesCursor_) AppendKnownCursor(out);
  } else if (regionSet_) {
    AppendRegion(out, height);
  }
  out += terminal_.showCursor;
  out += terminal_.plain;
}

// A signal handler cannot format with terminfo: the bytes are formatted once with the
// stand-in and split around it, so that the handler puts the height of the moment in (the one
// it reads, or the height known now). Bytes that name no height, or in which the stand-in
// cannot be told apart, are kept whole, formatted with the height known now.
void TerminalDisplay::KeepRestoreBytes() {
  const int height = geometry_.height;
  std::string bytes;
  AppendRestore(bytes, kStandInHeight);
  const size_t at = bytes.find(kStandIn);
  if (at == std::string::npos || bytes.rfind(kStandIn) != at) {
    bytes.clear();
    AppendRestore(bytes, height);
    SetRestoreBytes(bytes);
    return;
  }
  SetRestoreBytes(std::string_view(bytes).substr(0, at),
                  std::string_view(bytes).substr(at + kStandIn.size()), height);
}

Geometry TerminalDisplay::Remeasure() {
  if (measure_ == nullptr) return geometry_;
  const Geometry now = measure_(terminal_);
  if (now.width == geometry_.width && now.height == geometry_.height) return geometry_;
  geometry_ = now;
  if (started_) {
    regionSet_ = geometry_.height >= 3 && Has(terminal_.scrollRegion);
    KeepRestoreBytes();
  }
  return geometry_;
}

void TerminalDisplay::Lend(Position position) {
  // The picture of the screen stays as it is (the cursor was last placed on it), but the
  // region reset covers the screen as it is now. Once the terminal is handed over, a stop is
  // the child's or, at the end, nothing the program must undo.
  const int height = measure_ != nullptr ? measure_(terminal_).height : geometry_.height;
  MoveCursor(position);
  AppendRestore(out_, height);
  Forget(std::nullopt);
  LendStopSignals([this] { Flush(); });
}

void TerminalDisplay::TakeBack() {
  TakeBackStopSignals();
  TakeContinued();  // the console sets everything up again
}

std::optional<Position> TerminalDisplay::ReadCursor() {
  if (askCursor_ == nullptr) return std::nullopt;
  return askCursor_(terminal_);
}

void TerminalDisplay::SetUpAgain(int colour) {
  SetRegion();
  HideCursor();
  // A child may have left colours of its own: under NO_COLOR the terminal's own come back.
  if (colours_ == Colours::kNone) {
    out_ += terminal_.plain;
  } else {
    SyncAttributes(colour);
  }
}

bool TerminalDisplay::TakeContinued() { return quelb::TakeContinued(); }

}  // namespace quelb
