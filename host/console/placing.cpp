// The console's placing rules, shared by the terminal and the redirected stream.
#include "host/console/placing.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "host/console/cell_width.h"
#include "util/utf8.h"

namespace quelb {
namespace {

constexpr char kBlank[] = " ";

// The CP437 pictures of the bytes that have no glyph of their own, in UTF-8: one to three
// bytes each, kept in rows of fixed size so that the tables need no relocation at start-up.
using Picture = char[4];
constexpr Picture kCp437Low[32] = {
    " ",      "\u263A", "\u263B", "\u2665", "\u2666", "\u2663", "\u2660", "\u2022",
    "\u25D8", "\u25CB", "\u25D9", "\u2642", "\u2640", "\u266A", "\u266B", "\u263C",
    "\u25BA", "\u25C4", "\u2195", "\u203C", "\u00B6", "\u00A7", "\u25AC", "\u21A8",
    "\u2191", "\u2193", "\u2192", "\u2190", "\u221F", "\u2194", "\u25B2", "\u25BC"};
constexpr Picture kCp437High[128] = {
    "\u00C7", "\u00FC", "\u00E9", "\u00E2", "\u00E4", "\u00E0", "\u00E5", "\u00E7", "\u00EA",
    "\u00EB", "\u00E8", "\u00EF", "\u00EE", "\u00EC", "\u00C4", "\u00C5", "\u00C9", "\u00E6",
    "\u00C6", "\u00F4", "\u00F6", "\u00F2", "\u00FB", "\u00F9", "\u00FF", "\u00D6", "\u00DC",
    "\u00A2", "\u00A3", "\u00A5", "\u20A7", "\u0192", "\u00E1", "\u00ED", "\u00F3", "\u00FA",
    "\u00F1", "\u00D1", "\u00AA", "\u00BA", "\u00BF", "\u2310", "\u00AC", "\u00BD", "\u00BC",
    "\u00A1", "\u00AB", "\u00BB", "\u2591", "\u2592", "\u2593", "\u2502", "\u2524", "\u2561",
    "\u2562", "\u2556", "\u2555", "\u2563", "\u2551", "\u2557", "\u255D", "\u255C", "\u255B",
    "\u2510", "\u2514", "\u2534", "\u252C", "\u251C", "\u2500", "\u253C", "\u255E", "\u255F",
    "\u255A", "\u2554", "\u2569", "\u2566", "\u2560", "\u2550", "\u256C", "\u2567", "\u2568",
    "\u2564", "\u2565", "\u2559", "\u2558", "\u2552", "\u2553", "\u256B", "\u256A", "\u2518",
    "\u250C", "\u2588", "\u2584", "\u258C", "\u2590", "\u2580", "\u03B1", "\u00DF", "\u0393",
    "\u03C0", "\u03A3", "\u03C3", "\u00B5", "\u03C4", "\u03A6", "\u0398", "\u03A9", "\u03B4",
    "\u221E", "\u03C6", "\u03B5", "\u2229", "\u2261", "\u00B1", "\u2265", "\u2264", "\u2320",
    "\u2321", "\u00F7", "\u2248", "\u00B0", "\u2219", "\u00B7", "\u221A", "\u207F", "\u00B2",
    "\u25A0", "\u00A0"};

std::string_view PictureText(const Picture& picture) {
  return {picture, picture[1] == '\0' ? 1U : picture[2] == '\0' ? 2U : 3U};
}

// A byte that is a glyph of one cell by itself in every locale, 0x20 to 0x7E.
bool IsPlain(char byte) { return byte >= 0x20 && byte < 0x7F; }

// Texts are scanned eight bytes at a time where that is all a question needs.
constexpr std::uint64_t kOnes = 0x0101010101010101U;
constexpr std::uint64_t kTopBits = 0x8080808080808080U;

std::uint64_t WordAt(std::string_view text, size_t at) {
  std::uint64_t word = 0;
  std::memcpy(&word, text.data() + at, sizeof word);
  return word;
}

// Whether all eight bytes of `word` are plain. With every byte below 0x7F, adding 0x01 to
// each carries into no neighbour and sets no top bit; with every byte also at least 0x20,
// taking 0x20 from each borrows from none. Either way a top bit set marks a byte outside.
bool IsPlainWord(std::uint64_t word) {
  const std::uint64_t highOrDelete = (word + kOnes) | word;
  const std::uint64_t belowBlank = (word - 0x20 * kOnes) & ~word;
  return ((highOrDelete | belowBlank) & kTopBits) == 0;
}

// The number of plain bytes from `at` on. Printed texts are mostly plain, so they are taken
// a word at a time.
size_t PlainRunLength(std::string_view text, size_t at) {
  size_t end = at;
  while (text.size() - end >= sizeof(std::uint64_t) && IsPlainWord(WordAt(text, end))) {
    end += sizeof(std::uint64_t);
  }
  while (end < text.size() && IsPlain(text[end])) ++end;
  return end - at;
}

// Copies a text to `to` if every byte of it is plain, checking each word as it is copied, the
// last word overlapping the one before it (a byte copied twice alike), as IsPlainText checks
// one. Gives whether the text was plain: if not, some bytes may have been copied.
bool CopyPlainText(std::string_view text, char* to) {
  if (text.size() < sizeof(std::uint64_t)) {
    if (PlainRunLength(text, 0) != text.size()) return false;
    text.copy(to, text.size());
    return true;
  }
  const auto copyWord = [&](size_t at) {
    const std::uint64_t word = WordAt(text, at);
    std::memcpy(to + at, &word, sizeof word);
    return IsPlainWord(word);
  };
  const size_t lastWord = text.size() - sizeof(std::uint64_t);
  for (size_t at = 0; at < lastWord; at += sizeof(std::uint64_t)) {
    if (!copyWord(at)) return false;
  }
  return copyWord(lastWord);
}

// The glyph that starts at `text[at]`. In a UTF-8 locale a well-formed sequence of a printable
// character is one glyph of its cell width; every other byte is a glyph of one cell.
Glyph GlyphAt(std::string_view text, size_t at, Encoding encoding) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (IsPlain(text[at])) return {text.substr(at, 1), 1, GlyphShape::kOwnBytes};
  if (encoding == Encoding::kUtf8 && byte >= 0x80) {
    const Utf8Sequence sequence = DecodeUtf8(text.substr(at));
    const int cells = sequence.kind == Utf8Kind::kCharacter ? CellWidth(sequence.code) : 0;
    if (cells == 1 || cells == 2) {
      return {text.substr(at, sequence.length), cells, GlyphShape::kOwnBytes};
    }
  }
  return {text.substr(at, 1), 1, GlyphShape::kStandIn};
}

bool IsTabStop(int column) { return (column - 1) % 8 == 0; }

void PlaceGlyph(DisplayState& display, Glyph glyph, std::vector<DisplayStep>& steps) {
  const int width = display.geometry.width;
  if (glyph.cells > width) glyph = {glyph.bytes, 1, GlyphShape::kQuestionMark};
  if (display.position.column + glyph.cells > width + 1) PlaceLineEnd(display, steps);
  steps.push_back({.kind = StepKind::kGlyph, .at = display.position, .glyph = glyph});
  display.position.column += glyph.cells;
}

// A tab writes blanks up to the next tab stop, wrapping like any other character. On a
// display narrower than a tab stop it ends where the line is full, as it could never reach
// the next stop there.
void PlaceTab(DisplayState& display, std::vector<DisplayStep>& steps) {
  const Position& position = display.position;
  const int width = display.geometry.width;
  do {
    PlaceGlyph(display, {kBlank, 1, GlyphShape::kOwnBytes}, steps);
  } while (!IsTabStop(position.column) && !(width < 8 && position.column == width + 1));
}

void MoveRight(DisplayState& display) {
  Position& position = display.position;
  const Geometry& geometry = display.geometry;
  if (position.column < geometry.width) {
    ++position.column;
  } else if (position.line < LastTextLine(geometry)) {
    ++position.line;
    position.column = 1;
  }
}

void MoveLeft(DisplayState& display) {
  Position& position = display.position;
  if (position.column > 1) {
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
      steps.push_back({.kind = StepKind::kBell, .at = position});
      return true;
    case '\t':
      PlaceTab(display, steps);
      return true;
    case '\n':
    case '\r':
      PlaceLineEnd(display, steps);
      return true;
    case '\v':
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
      if (position.line < LastTextLine(display.geometry)) ++position.line;
      return true;
    default:
      return false;
  }
}

void StreamLineEnd(int& column, std::string& bytes) {
  bytes += "\r\n";
  column = 1;
}

// Writes the glyph or control byte at `text[at]` to the stream and gives its length.
size_t StreamGlyph(int& column, std::string_view text, size_t at, Encoding encoding,
                   StandIns standIns, std::string& bytes) {
  const char byte = text[at];
  if (byte == '\0') return 1;
  if (byte == '\n' || byte == '\r') {
    StreamLineEnd(column, bytes);
    return 1;
  }
  const Glyph glyph = GlyphAt(text, at, encoding);
  if (standIns != StandIns::kNone && glyph.shape == GlyphShape::kStandIn && byte != '\t' &&
      byte != '\a') {
    bytes += StandInFor(static_cast<unsigned char>(byte), standIns);
    ++column;
    return 1;
  }
  bytes += glyph.bytes;
  if (byte == '\t') {
    column = NextTabStop(column);
  } else if (byte == '\v' || byte == '\f') {
    column = 1;
  } else {
    column += glyph.cells;
  }
  return glyph.bytes.size();
}

}  // namespace

std::string_view StandInFor(unsigned char byte, StandIns standIns) {
  if (standIns != StandIns::kCp437) return "?";
  if (byte < 0x20) return PictureText(kCp437Low[byte]);
  if (byte >= 0x80) return PictureText(kCp437High[byte - 0x80]);
  return byte == 0x7F ? "\u2302" : "?";
}

int NextTabStop(int column) { return ((column - 1) / 8 + 1) * 8 + 1; }

int LastTextLine(const Geometry& geometry) { return geometry.height - 1; }

bool NeedsLineEndFirst(int column, int width, int length) {
  return column > 1 && length > width - (column - 1);
}

bool HasHighBytes(std::string_view text) {
  std::uint64_t seen = 0;
  size_t at = 0;
  for (; text.size() - at >= sizeof seen; at += sizeof seen) seen |= WordAt(text, at);
  for (; at < text.size(); ++at) seen |= static_cast<unsigned char>(text[at]);
  return (seen & kTopBits) != 0;
}

int MeasureText(std::string_view text, Encoding encoding) {
  if (encoding == Encoding::kSingleByte) return static_cast<int>(text.size());
  int cells = 0;
  for (size_t at = 0; at < text.size();) {
    const Glyph glyph = GlyphAt(text, at, encoding);
    cells += glyph.cells;
    at += glyph.bytes.size();
  }
  return cells;
}

void PlaceLineEnd(DisplayState& display, std::vector<DisplayStep>& steps) {
  Position& position = display.position;
  const int lastTextLine = LastTextLine(display.geometry);
  const int fromLine = position.line;
  const bool scrolls = fromLine >= lastTextLine;
  position = {scrolls ? lastTextLine : fromLine + 1, 1};
  steps.push_back(
      {.kind = StepKind::kLineEnd, .at = position, .fromLine = fromLine, .scrolls = scrolls});
}

void PlaceClear(DisplayState& display, std::vector<DisplayStep>& steps) {
  ClearUndrawn(display);
  steps.push_back({.kind = StepKind::kClear, .at = display.position});
}

void ClearUndrawn(DisplayState& display) { display.position = {1, 1}; }

void PlaceOnDisplay(DisplayState& display, std::string_view text, Ending ending, Encoding encoding,
                    std::vector<DisplayStep>& steps) {
  const int cells = MeasureText(text, encoding);
  if (NeedsLineEndFirst(display.position.column, display.geometry.width, cells)) {
    PlaceLineEnd(display, steps);
  }
  for (size_t at = 0; at < text.size();) {
    if (PlaceControlByte(display, text[at], steps)) {
      ++at;
      continue;
    }
    const Glyph glyph = GlyphAt(text, at, encoding);
    PlaceGlyph(display, glyph, steps);
    at += glyph.bytes.size();
  }
  if (ending == Ending::kEndLine) PlaceLineEnd(display, steps);
}

void PlacePlainOnDisplay(DisplayState& display, std::string_view text, Ending ending,
                         std::vector<DisplayStep>& steps) {
  Position& position = display.position;
  const int width = display.geometry.width;
  if (NeedsLineEndFirst(position.column, width, static_cast<int>(text.size()))) {
    PlaceLineEnd(display, steps);
  }
  for (size_t at = 0; at < text.size();) {
    if (position.column > width) PlaceLineEnd(display, steps);
    const auto room = static_cast<size_t>(width + 1 - position.column);
    const std::string_view run = text.substr(at, room);
    const int cells = static_cast<int>(run.size());
    steps.push_back(
        {.kind = StepKind::kGlyph, .at = position, .glyph = {run, cells, GlyphShape::kOwnBytes}});
    position.column += cells;
    at += run.size();
  }
  if (ending == Ending::kEndLine) PlaceLineEnd(display, steps);
}

void PlaceOnStream(int& column, std::string_view text, Ending ending, Encoding encoding,
                   std::string& bytes, StandIns standIns) {
  if (NeedsLineEndFirst(column, kStreamWidth, MeasureText(text, encoding))) {
    StreamLineEnd(column, bytes);
  }
  for (size_t at = 0; at < text.size();) {
    const size_t plain = PlainRunLength(text, at);
    if (plain > 0) {
      bytes.append(text, at, plain);
      column += static_cast<int>(plain);
      at += plain;
    } else {
      at += StreamGlyph(column, text, at, encoding, standIns, bytes);
    }
  }
  if (ending == Ending::kEndLine) StreamLineEnd(column, bytes);
}

// A text of a word or more is taken a word at a time, its last word overlapping the one before
// it: a byte looked at twice changes nothing.
bool IsPlainText(std::string_view text) {
  if (text.size() < sizeof(std::uint64_t)) return PlainRunLength(text, 0) == text.size();
  const size_t lastWord = text.size() - sizeof(std::uint64_t);
  for (size_t at = 0; at < lastWord; at += sizeof(std::uint64_t)) {
    if (!IsPlainWord(WordAt(text, at))) return false;
  }
  return IsPlainWord(WordAt(text, lastWord));
}

size_t PlacePlainOnStream(int& column, std::string_view text, Ending ending,
                          std::span<char> bytes) {
  const bool lineEndFirst = NeedsLineEndFirst(column, kStreamWidth, static_cast<int>(text.size()));
  size_t size = lineEndFirst ? 2 : 0;
  if (!CopyPlainText(text, bytes.data() + size)) return kNotPlain;
  const auto lineEnd = [&](size_t at) {
    bytes[at] = '\r';
    bytes[at + 1] = '\n';
    column = 1;
  };
  if (lineEndFirst) lineEnd(0);
  size += text.size();
  column += static_cast<int>(text.size());
  if (ending == Ending::kEndLine) {
    lineEnd(size);
    size += 2;
  }
  return size;
}

}  // namespace quelb
