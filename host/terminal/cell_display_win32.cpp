// The console is told only the result of the placing rules, in cells of the visible window:
// glyphs side by side in one attribute are written in one go, a line end on the text area's
// last line moves the lines below the first up by one, and the bottom line is never touched.
#include "host/terminal/cell_display_win32.h"

#include <algorithm>
#include <utility>

namespace quelb {
namespace {

// The blink of colours 16-31: the console cannot blink, so they are marked by an underline
// where the console shows one. The background's intensity bit would change the background.
constexpr std::uint16_t kBlinkMark = 0x8000;  // COMMON_LVB_UNDERSCORE

}  // namespace

std::unique_ptr<CellDisplay> CellDisplay::Open(std::unique_ptr<ConsoleCells> cells,
                                               Colours colours) {
  const std::optional<ScreenInfo> screen = cells->ReadScreen();
  if (!screen) return nullptr;
  const CursorShape shape = cells->ReadCursorShape().value_or(CursorShape{});
  return std::unique_ptr<CellDisplay>(new CellDisplay(std::move(cells), colours, *screen, shape));
}

CellDisplay::CellDisplay(std::unique_ptr<ConsoleCells> cells, Colours colours,
                         const ScreenInfo& screen, CursorShape shape)
    : cells_(std::move(cells)),
      colours_(colours),
      startAttribute_(screen.attribute),
      startShape_(shape) {
  TakeWindow(screen.window);
}

void CellDisplay::TakeWindow(const CellRect& window) {
  origin_ = {window.left, window.top};
  geometry_ = {std::max(window.right - window.left + 1, 1),
               std::max(window.bottom - window.top + 1, 2)};
}

Geometry CellDisplay::Remeasure() {
  if (const std::optional<ScreenInfo> screen = cells_->ReadScreen()) TakeWindow(screen->window);
  return geometry_;
}

// The background is always black, so that light text stays readable; under NO_COLOR every
// cell keeps the attribute the console had at the start.
std::uint16_t CellDisplay::AttributeOf(int colour) const {
  if (colours_ == Colours::kNone) return startAttribute_;
  const auto foreground = static_cast<std::uint16_t>(colour % 16);
  return colour >= 16 ? foreground | kBlinkMark : foreground;
}

CellPoint CellDisplay::CellOf(Position position) const {
  return {origin_.x + std::min(position.column, geometry_.width) - 1,
          origin_.y + position.line - 1};
}

// Text that reaches the console other than by cells, as a report written to its stream,
// takes the colour of what is drawn.
void CellDisplay::SyncAttribute(int colour) {
  const std::uint16_t attribute = AttributeOf(colour);
  if (attributeSet_ == attribute) return;
  cells_->SetAttribute(attribute);
  attributeSet_ = attribute;
}

void CellDisplay::HideCursor() {
  if (cursorHidden_ == true) return;
  cells_->SetCursorShape({startShape_.size, false});
  cursorHidden_ = true;
}

// The hidden cursor follows what was drawn, so that a console put back by RestoreConsole
// goes on behind the last text.
void CellDisplay::PlaceCursor(Position position) {
  position.column = std::min(position.column, geometry_.width);
  if (cursorAt_ && cursorAt_->line == position.line && cursorAt_->column == position.column) {
    return;
  }
  cells_->PlaceCursor(CellOf(position));
  cursorAt_ = position;
}

void CellDisplay::Start() {
  cells_->KeepRestore(startShape_, startAttribute_);
  HideCursor();
}

void CellDisplay::AddGlyph(const DisplayStep& step, const Ink& ink) {
  const Glyph& glyph = step.glyph;
  std::string_view text = "?";
  if (glyph.shape == GlyphShape::kOwnBytes) {
    text = glyph.bytes;
  } else if (glyph.shape == GlyphShape::kStandIn) {
    text = StandInFor(static_cast<unsigned char>(glyph.bytes.front()), ink.standIns);
  }
  const CellPoint at = CellOf(step.at);
  const std::uint16_t attribute = AttributeOf(ink.colour);
  const bool continues = run_.cells > 0 && run_.at.y == at.y && run_.at.x + run_.cells == at.x &&
                         run_.attribute == attribute;
  if (!continues) {
    WriteRun();
    run_.at = at;
    run_.attribute = attribute;
  }
  run_.text += text;
  run_.cells += glyph.cells;
}

void CellDisplay::WriteRun() {
  if (run_.cells == 0) return;
  cells_->Write(run_.at, run_.text, run_.cells, run_.attribute);
  run_.text.clear();
  run_.cells = 0;
}

// Lines 2 to H-1 move up onto lines 1 to H-2, and line H-1 is blanked; the clip keeps the
// bottom line out of it. (Moving the whole text area onto the line above it is the usual
// way, but wine refuses a destination above the window.)
void CellDisplay::ScrollTextArea(std::uint16_t fill) {
  const int last = LastTextLine(geometry_);
  const int right = origin_.x + geometry_.width - 1;
  if (last == 1) {
    cells_->Fill(origin_, geometry_.width, fill);
    return;
  }
  const CellRect source = {origin_.x, origin_.y + 1, right, origin_.y + last - 1};
  const CellRect clip = {origin_.x, origin_.y, right, origin_.y + last - 1};
  cells_->Scroll(source, clip, origin_, fill);
}

void CellDisplay::Clear(std::uint16_t fill) {
  // Line by line: the buffer may be wider than the window.
  for (int line = 0; line < geometry_.height; ++line) {
    cells_->Fill({origin_.x, origin_.y + line}, geometry_.width, fill);
  }
}

void CellDisplay::Draw(std::span<const DisplayStep> steps, const Ink& ink) {
  if (steps.empty()) return;
  SyncAttribute(ink.colour);
  std::optional<Position> end;  // where the last step left the position
  for (const DisplayStep& step : steps) {
    switch (step.kind) {
      case StepKind::kGlyph:
        AddGlyph(step, ink);
        end = Position{step.at.line, step.at.column + step.glyph.cells};
        break;
      case StepKind::kLineEnd:
        if (step.scrolls) {
          WriteRun();
          ScrollTextArea(AttributeOf(ink.colour));
        }
        end = step.at;
        break;
      case StepKind::kBell:
        WriteRun();
        cells_->Beep();
        break;
      case StepKind::kClear:
        WriteRun();
        Clear(AttributeOf(ink.colour));
        end = Position{1, 1};
        break;
    }
  }
  WriteRun();
  if (end) PlaceCursor(*end);
}

void CellDisplay::Lend(Position position) {
  PlaceCursor(position);
  cells_->SetCursorShape({startShape_.size, true});
  cells_->SetAttribute(startAttribute_);
  Forget(std::nullopt);
}

std::optional<Position> CellDisplay::ReadCursor() {
  const std::optional<ScreenInfo> screen = cells_->ReadScreen();
  if (!screen) return std::nullopt;
  return Position{screen->cursor.y - origin_.y + 1, screen->cursor.x - origin_.x + 1};
}

void CellDisplay::Forget(std::optional<Position> cursor) {
  attributeSet_.reset();
  cursorHidden_.reset();
  cursorAt_ = cursor;
}

void CellDisplay::SetUpAgain(int colour) {
  HideCursor();
  SyncAttribute(colour);
}

}  // namespace quelb
