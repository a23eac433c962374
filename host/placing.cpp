// The console's placing rules, shared by the terminal and the redirected stream.
#include "host/placing.h"

#include <algorithm>
#include <cwchar>

namespace quelb {
namespace {

constexpr char kBlank[] = " ";

// The length of the well-formed UTF-8 sequence at `text[at]` and the character it encodes,
// or 0 when the bytes there are not one.
size_t DecodeUtf8(std::string_view text, size_t at, char32_t& character) {
  const auto lead = static_cast<unsigned char>(text[at]);
  size_t length = 0;
  char32_t minimum = 0;
  // The gaps between the ranges are deliberate: 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1
  // could only start overlong forms, and leads above 0xF4 would pass 0x10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, minimum = 0x80, character = lead & 0x1FU;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, minimum = 0x800, character = lead & 0x0FU;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, minimum = 0x10000, character = lead & 0x07U;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (text.size() - at < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0U) != 0x80U) return 0;
    // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends as
    // 0x20AC.
    character = (character << 6U) | (next & 0x3FU);
  }
  const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
  // The minimum catches overlong forms the lead byte lets through: E0 80 AF decodes to 0x2F, below
  // 0x800.
  if (character < minimum || character > 0x10FFFF || surrogate) return 0;
  return length;
}

// The number of bytes from `at` on that are each a glyph of one cell, 0x20 to 0x7E.
size_t PlainRunLength(std::string_view text, size_t at) {
  size_t end = at;
  while (end < text.size() && text[end] >= 0x20 && text[end] < 0x7F) ++end;
  return end - at;
}

void PlaceGlyph(DisplayState& display, Glyph glyph, std::vector<DisplayStep>& steps) {
  const int width = display.geometry.width;
  // A two-cell glyph can't fit on a one-column display even after a line end, so a one-cell
  // question mark takes its place.
  if (glyph.cells > width) glyph = {glyph.bytes, 1, GlyphShape::kQuestionMark};
  // The line end is put off until a glyph needs it: after the last cell of an 80-column line the
  // column rests at 81. A two-cell glyph at column 80 would reach 82, so it moves to the next line
  // whole.
  if (display.position.column + glyph.cells > width + 1) PlaceLineEnd(display, steps);
  steps.push_back({.kind = StepKind::kGlyph, .at = display.position, .glyph = glyph});
  display.position.column += glyph.cells;
}

// A tab writes blanks up to the next tab stop. It also stops where the line is full, so that
// a display narrower than a tab stop cannot take it round forever.
void PlaceTab(DisplayState& display, std::vector<DisplayStep>& steps) {
  // This must stay a reference, because the loop's condition reads the column that PlaceGlyph has
  // just moved.
  const Position& position = display.position;
  // At least one blank is always written, so a tab at a stop goes on to the next: from column 9 to
  // 17. On a full line the first blank wraps and the rest follow on the new line.
  do {
    PlaceGlyph(display, {kBlank, 1, GlyphShape::kOwnBytes}, steps);
  } while ((position.column - 1) % 8 != 0 && position.column != display.geometry.width + 1);
}

void MoveRight(DisplayState& display) {
  Position& position = display.position;
  const Geometry& geometry = display.geometry;
  // At the last column, or just past it on a full line, the move goes to the next line instead; on
  // the last text line it does nothing.
  if (position.column < geometry.width) {
    ++position.column;
  } else if (position.line < geometry.height - 1) {
    ++position.line;
    position.column = 1;
  }
}

void MoveLeft(DisplayState& display) {
  Position& position = display.position;
  if (position.column > 1) {
    // From a full line, at width + 1, one step left lands on the last column.
    position.column = std::min(position.column - 1, display.geometry.width);
  } else if (position.line > 1) {
    --position.line;
    position.column = display.geometry.width;
  }
}

// The bytes that act on the display rather than show a glyph; false for every other byte.
bool PlaceControlByte(DisplayState& display, char byte, std::vector<DisplayStep>& steps) {
  Position& position = display.position;
  switch (byte) {
    case '\a':
      steps.push_back({.kind = StepKind::kBell, .at = position, .glyph = {}});
      return true;
    case '\t':
      PlaceTab(display, steps);
      return true;
    case '\n':
    case '\r':
      // Each of the two bytes is a line end by itself, so "\r\n" in the text makes two.
      PlaceLineEnd(display, steps);
      return true;
    case '\v':
      // Cursor moves change only the position and add no step; the next glyph's step carries the
      // new place.
      position = {1, 1};
      return true;
    case '\f':
      PlaceClear(display, steps);
      return true;
    case '\x1c':
      MoveRight(display);
      return true;
    case '\x1d':
      MoveLeft(display);
      return true;
    case '\x1e':
      if (position.line > 1) --position.line;
      return true;
    case '\x1f':
      if (position.line < display.geometry.height - 1) ++position.line;
      return true;
    default:
      return false;
  }
}

}  // namespace

// Stops are at 1, 9, 17 and so on; columns 1 to 8 give 9, and column 9 gives 17.
int NextTabStop(int column) { return ((column - 1) / 8 + 1) * 8 + 1; }

bool NeedsLineEndFirst(int column, int width, int length) {
  // With width 80 at column 71 ten cells are left, so ten cells of text stay on the line and
  // eleven start a new one. At column 1 a new line would gain nothing.
  return column > 1 && length > width - (column - 1);
}

Glyph GlyphAt(std::string_view text, size_t at, bool utf8) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte >= 0x20 && byte < 0x7F) return {text.substr(at, 1), 1, GlyphShape::kOwnBytes};
  char32_t character = 0;
  const size_t length = (utf8 && byte >= 0x80) ? DecodeUtf8(text, at, character) : 0;
  if (length > 0) {
    const int cells = wcwidth(static_cast<wchar_t>(character));
    if (cells == 1 || cells == 2) return {text.substr(at, length), cells, GlyphShape::kOwnBytes};
  }
  return {text.substr(at, 1), 1, GlyphShape::kStandIn};
}

// Control bytes count as one cell each here, whatever they do once placed.
int MeasureText(std::string_view text, bool utf8) {
  if (!utf8) return static_cast<int>(text.size());
  int cells = 0;
  for (size_t at = 0; at < text.size();) {
    const Glyph glyph = GlyphAt(text, at, utf8);
    cells += glyph.cells;
    at += glyph.bytes.size();
  }
  return cells;
}

void PlaceLineEnd(DisplayState& display, std::vector<DisplayStep>& steps) {
  Position& position = display.position;
  const int lastTextLine = display.geometry.height - 1;
  const int fromLine = position.line;
  const bool scrolls = fromLine >= lastTextLine;
  position = {scrolls ? lastTextLine : fromLine + 1, 1};
  steps.push_back({.kind = StepKind::kLineEnd,
                   .at = position,
                   .fromLine = fromLine,
                   .scrolls = scrolls,
                   .glyph = {}});
}

void PlaceClear(DisplayState& display, std::vector<DisplayStep>& steps) {
  display.position = {1, 1};
  steps.push_back({.kind = StepKind::kClear, .at = display.position, .glyph = {}});
}

void PlaceOnDisplay(DisplayState& display, std::string_view text, bool endLine, bool utf8,
                    std::vector<DisplayStep>& steps) {
  // The text is measured whole before any of it is placed, so one that would not fit in the rest
  // of the line starts on a fresh line.
  if (NeedsLineEndFirst(display.position.column, display.geometry.width, MeasureText(text, utf8))) {
    PlaceLineEnd(display, steps);
  }
  for (size_t at = 0; at < text.size();) {
    if (PlaceControlByte(display, text[at], steps)) {
      ++at;
      continue;
    }
    const Glyph glyph = GlyphAt(text, at, utf8);
    PlaceGlyph(display, glyph, steps);
    at += glyph.bytes.size();
  }
  if (endLine) PlaceLineEnd(display, steps);
}

void PlaceOnStream(int& column, std::string_view text, bool endLine, bool utf8,
                   std::string& bytes) {
  if (NeedsLineEndFirst(column, kStreamWidth, MeasureText(text, utf8))) {
    bytes += "\r\n";
    column = 1;
  }
  for (size_t at = 0; at < text.size();) {
    // Plain runs are copied in one go. No line is broken inside the text here, so the column may
    // pass kStreamWidth.
    const size_t plain = PlainRunLength(text, at);
    if (plain > 0) {
      bytes.append(text, at, plain);
      column += static_cast<int>(plain);
      at += plain;
      continue;
    }
    const char byte = text[at];
    // A NUL is dropped and leaves the column alone, though MeasureText counted a cell for it.
    if (byte == '\0') {
      ++at;
      continue;
    }
    if (byte == '\n' || byte == '\r') {
      bytes += "\r\n";
      column = 1;
      ++at;
      continue;
    }
    const Glyph glyph = GlyphAt(text, at, utf8);
    bytes += glyph.bytes;
    if (byte == '\t') {
      column = NextTabStop(column);
    } else if (byte == '\v' || byte == '\f') {
      column = 1;
    } else {
      column += glyph.cells;
    }
    at += glyph.bytes.size();
  }
  if (endLine) {
    bytes += "\r\n";
    column = 1;
  }
}

}  // namespace quelb
