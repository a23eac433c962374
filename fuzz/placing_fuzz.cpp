// Fuzzes the console's placing rules: a display of any size from 1x2 to 300x100, a start
// position anywhere on it, and a run of printed texts, printed lines, clears, line ends and
// children that leave the cursor somewhere, each placed both on the display and on the
// redirected stream. Every step and every stream byte is held against the placing rules.
//
// Input: two bytes of width, one of height, one of line and two of column for the start,
// then operations: an operation byte, and for a print a length byte and the text; for a child
// one byte of line and two of column where it leaves the cursor.
#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/check.h"
#include "host/console/placing.h"

namespace {

using namespace quelb;

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;

  bool Done() const { return at >= size; }
  unsigned Byte() { return at < size ? data[at++] : 0; }
  unsigned Word() { return Byte() | Byte() << 8; }
  std::string_view Text(size_t length) {
    length = std::min(length, size - std::min(at, size));
    const std::string_view text(reinterpret_cast<const char*>(data) + at, length);
    at += length;
    return text;
  }
};

bool IsDisplayControl(char byte) {
  return byte == '\a' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\v' ||
         byte == '\f' || (byte >= '\x1c' && byte <= '\x1f');
}

// One glyph's byte length and cells, decoded by the C library rather than the placing code:
// a printable character of width 1 or 2 in the locale, or else a single byte of one cell.
void MeasureGlyph(std::string_view text, size_t at, bool utf8, size_t& length, int& cells) {
  length = 1;
  cells = 1;
  if (!utf8 || static_cast<unsigned char>(text[at]) < 0x80) return;
  std::mbstate_t state{};
  wchar_t character = 0;
  const size_t decoded = std::mbrtowc(&character, text.data() + at, text.size() - at, &state);
  if (decoded == 0 || decoded > 4) return;
  const int width = wcwidth(character);
  if (width == 1 || width == 2) length = decoded, cells = width;
}

int Measure(std::string_view text, bool utf8) {
  int total = 0;
  for (size_t at = 0; at < text.size();) {
    size_t length = 0;
    int cells = 0;
    MeasureGlyph(text, at, utf8, length, cells);
    total += cells;
    at += length;
  }
  return total;
}

void CheckPosition(const DisplayState& display) {
  const Position& position = display.position;
  const Geometry& geometry = display.geometry;
  Check(position.line >= 1 && position.line <= geometry.height - 1,
        "the position stays in the text area");
  Check(position.column >= 1 && position.column <= geometry.width + 1,
        "the column stays within 1 to width+1");
}

void CheckSteps(const Geometry& geometry, const std::vector<DisplayStep>& steps) {
  for (const DisplayStep& step : steps) {
    switch (step.kind) {
      case StepKind::kGlyph:
        Check(step.at.line >= 1 && step.at.line <= geometry.height - 1,
              "no glyph is placed outside the text area");
        Check(step.glyph.cells == 1 || step.glyph.cells == 2, "a glyph takes one or two cells");
        Check(step.at.column >= 1 && step.at.column + step.glyph.cells - 1 <= geometry.width,
              "no glyph reaches beyond the line");
        Check(!step.glyph.bytes.empty(), "a glyph has bytes");
        Check(step.glyph.shape != GlyphShape::kQuestionMark ||
                  (geometry.width < 2 && step.glyph.cells == 1),
              "only a glyph wider than the line becomes a question mark");
        break;
      case StepKind::kLineEnd:
        Check(step.at.column == 1, "a line end goes to column 1");
        Check(step.scrolls == (step.fromLine >= geometry.height - 1),
              "a line end scrolls exactly from the last text line or the bottom line");
        Check(step.at.line == (step.scrolls ? geometry.height - 1 : step.fromLine + 1),
              "a line end goes down one line, or scrolls and stays on the last text line");
        break;
      case StepKind::kClear:
        Check(step.at.line == 1 && step.at.column == 1, "a clear goes to line 1, column 1");
        break;
      case StepKind::kBell:
        break;
    }
  }
}

// Each step of PlacePlainOnDisplay, its runs of glyphs taken apart into one step a glyph.
std::vector<DisplayStep> GlyphByGlyph(const Geometry& geometry,
                                      const std::vector<DisplayStep>& steps) {
  std::vector<DisplayStep> glyphs;
  for (const DisplayStep& step : steps) {
    if (step.kind != StepKind::kGlyph) {
      glyphs.push_back(step);
      continue;
    }
    Check(
        !step.glyph.bytes.empty() && step.glyph.cells == static_cast<int>(step.glyph.bytes.size()),
        "a run of plain glyphs takes one cell a glyph");
    Check(step.at.column >= 1 && step.at.column + step.glyph.cells - 1 <= geometry.width,
          "a run of plain glyphs stays on its line");
    for (size_t i = 0; i < step.glyph.bytes.size(); ++i) {
      DisplayStep glyph = step;
      glyph.at.column += static_cast<int>(i);
      glyph.glyph = {step.glyph.bytes.substr(i, 1), 1, step.glyph.shape};
      glyphs.push_back(glyph);
    }
  }
  return glyphs;
}

bool SameSteps(const std::vector<DisplayStep>& a, const std::vector<DisplayStep>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const DisplayStep& x, const DisplayStep& y) {
                      return x.kind == y.kind && x.at.line == y.at.line &&
                             x.at.column == y.at.column && x.fromLine == y.fromLine &&
                             x.scrolls == y.scrolls && x.glyph.bytes == y.glyph.bytes &&
                             x.glyph.cells == y.glyph.cells && x.glyph.shape == y.glyph.shape;
                    });
}

// The display's side of one printed text.
void CheckDisplayPrint(DisplayState& display, std::string_view text, bool endLine, bool utf8) {
  const Geometry& geometry = display.geometry;
  const Position before = display.position;
  std::vector<DisplayStep> steps;
  PlaceOnDisplay(display, text, endLine ? Ending::kEndLine : Ending::kStayOnLine,
                 utf8 ? Encoding::kUtf8 : Encoding::kSingleByte, steps);
  CheckPosition(display);
  CheckSteps(geometry, steps);

  // A plain text may take the quicker path, which must agree glyph for glyph.
  if (IsPlainText(text)) {
    DisplayState quick{geometry, before};
    std::vector<DisplayStep> runs;
    PlacePlainOnDisplay(quick, text, endLine ? Ending::kEndLine : Ending::kStayOnLine, runs);
    Check(SameSteps(GlyphByGlyph(geometry, runs), steps) &&
              quick.position.line == display.position.line &&
              quick.position.column == display.position.column,
          "a plain text's quicker path on the display agrees");
  }

  // Every byte that is not a display control shows up as a glyph, in order; blanks are
  // compared by count only, since a tab writes blanks of its own.
  std::string shown;
  std::string expected;
  size_t shownBlanks = 0;
  size_t expectedBlanks = 0;
  int bells = 0;
  int clears = 0;
  for (const DisplayStep& step : steps) {
    bells += step.kind == StepKind::kBell ? 1 : 0;
    clears += step.kind == StepKind::kClear ? 1 : 0;
    if (step.kind != StepKind::kGlyph) continue;
    for (const char byte : step.glyph.bytes) {
      if (byte == ' ') {
        ++shownBlanks;
      } else {
        shown += byte;
      }
    }
  }
  bool controls = false;
  for (const char byte : text) {
    controls = controls || static_cast<unsigned char>(byte) < 0x20;
    if (byte == '\a') --bells;
    if (byte == '\f') --clears;
    if (byte == ' ' || byte == '\t') {
      ++expectedBlanks;
    } else if (!IsDisplayControl(byte)) {
      expected += byte;
    }
  }
  Check(shown == expected, "the text's bytes are shown in order");
  Check(shownBlanks >= expectedBlanks, "every blank and tab shows at least one blank");
  Check(bells == 0, "every bell byte rings once");
  Check(clears == 0, "every form feed clears once");
  if (!endLine && !text.empty() && text.back() == '\t') {
    Check((display.position.column - 1) % 8 == 0 || display.position.column == geometry.width + 1,
          "a tab ends on a tab stop or at the end of the line");
  }

  // The fit check.
  const int length = Measure(text, utf8);
  const bool lineEndFirst = before.column > 1 && length > geometry.width - (before.column - 1);
  if (lineEndFirst) {
    Check(!steps.empty() && steps[0].kind == StepKind::kLineEnd && steps[0].fromLine == before.line,
          "a text that does not fit starts on a new line");
  } else if (!text.empty() && text[0] >= 0x20 && text[0] < 0x7F) {
    Check(!steps.empty() && steps[0].kind == StepKind::kGlyph && steps[0].at.line == before.line &&
              steps[0].at.column == before.column,
          "a text that fits starts where the position stood");
  }
  if (controls) return;

  // Without control bytes the glyphs follow each other cell by cell, and a line is ended only
  // by the fit check, by a glyph that does not fit in the rest of the line, or by the end of
  // a printed line.
  // Each glyph is the character the C library decodes there, as wide as it says.
  Position cursor = before;
  size_t at = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    const DisplayStep& step = steps[i];
    if (step.kind == StepKind::kGlyph) {
      size_t length = 0;
      int cells = 0;
      Check(at < text.size(), "no glyph is shown beyond the text");
      MeasureGlyph(text, at, utf8, length, cells);
      Check(step.glyph.bytes == text.substr(at, length), "a glyph is one whole character");
      Check(step.glyph.cells == (cells > geometry.width ? 1 : cells), "a glyph has its width");
      at += length;
    }
    if (step.kind == StepKind::kLineEnd) {
      Check(step.fromLine == cursor.line, "a line end is made on the current line");
      const bool last = endLine && i + 1 == steps.size();
      const bool next = i + 1 < steps.size() && steps[i + 1].kind == StepKind::kGlyph &&
                        cursor.column + steps[i + 1].glyph.cells > geometry.width + 1;
      Check((i == 0 && lineEndFirst) || last || next, "a line is ended only where it must be");
      cursor = step.at;
    } else {
      Check(step.kind == StepKind::kGlyph, "plain text gives glyphs and line ends only");
      Check(step.at.line == cursor.line && step.at.column == cursor.column,
            "a glyph follows the one before it");
      cursor.column += step.glyph.cells;
    }
  }
  Check(at == text.size(), "every character of the text is shown");
  Check(cursor.line == display.position.line && cursor.column == display.position.column,
        "the position stands behind the last glyph");
  if (!lineEndFirst && (before.column - 1) + length <= geometry.width) {
    for (size_t i = 0; i + (endLine ? 1 : 0) < steps.size(); ++i) {
      Check(steps[i].kind == StepKind::kGlyph, "a text that fits stays on its line");
    }
  }
}

// The stream's side of one printed text. `recount` is the column worked out afresh from the
// bytes written since the last line end.
void CheckStreamPrint(int& column, int& recount, std::string_view text, bool endLine, bool utf8) {
  Check(column == recount, "the stream column matches the bytes written");
  std::string bytes;
  const bool lineEndFirst = column > 1 && Measure(text, utf8) > kStreamWidth - (column - 1);
  const Ending ending = endLine ? Ending::kEndLine : Ending::kStayOnLine;
  int plainColumn = column;
  PlaceOnStream(column, text, ending, utf8 ? Encoding::kUtf8 : Encoding::kSingleByte, bytes);

  // A plain text may take the quicker path, which must agree.
  const bool plain =
      std::all_of(text.begin(), text.end(), [](char byte) { return byte >= 0x20 && byte < 0x7f; });
  Check(IsPlainText(text) == plain, "a plain text is told from any other");
  std::string room(text.size() + kPlainStreamLineEnds, '\0');
  const int columnBefore = plainColumn;
  const size_t placed = PlacePlainOnStream(plainColumn, text, ending, room);
  Check((placed != kNotPlain) == plain, "the quicker path takes a plain text and no other");
  if (placed != kNotPlain) {
    room.resize(placed);
    Check(room == bytes && plainColumn == column, "a plain text's quicker path agrees");
  } else {
    Check(plainColumn == columnBefore, "a refused text leaves the column as it was");
  }

  std::string expected = lineEndFirst ? "\r\n" : "";
  if (lineEndFirst) recount = 1;
  for (size_t at = 0; at < text.size();) {
    const char byte = text[at];
    size_t length = 1;
    if (byte == '\0') {
    } else if (byte == '\r' || byte == '\n') {
      expected += "\r\n";
      recount = 1;
    } else if (byte == '\t') {
      expected += byte;
      recount += 8 - (recount - 1) % 8;
    } else if (byte == '\v' || byte == '\f') {
      expected += byte;
      recount = 1;
    } else {
      int cells = 0;
      MeasureGlyph(text, at, utf8, length, cells);
      expected += text.substr(at, length);
      recount += cells;
    }
    at += length;
  }
  if (endLine) {
    expected += "\r\n";
    recount = 1;
  }
  Check(bytes == expected, "the stream gets the text, CR and LF as CR LF, NUL dropped");
  Check(column == recount, "the stream column matches the bytes written");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Check(std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr, "the C.UTF-8 locale is available");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in{data, size};
  DisplayState display;
  display.geometry = {1 + static_cast<int>(in.Word() % 300), 2 + static_cast<int>(in.Byte() % 99)};
  const Geometry geometry = display.geometry;
  // The position a child leaves the cursor at: anywhere, the bottom line included; the console
  // then ends the line at once, so that printing never starts on the bottom line.
  const auto takeBack = [&](std::vector<DisplayStep>& steps) {
    display.position = {1 + static_cast<int>(in.Byte() % geometry.height),
                        1 + static_cast<int>(in.Word() % (geometry.width + 1))};
    if (display.position.line == geometry.height) PlaceLineEnd(display, steps);
    CheckPosition(display);
    CheckSteps(geometry, steps);
  };
  std::vector<DisplayStep> steps;
  takeBack(steps);

  int streamColumn = 1;
  int recount = 1;
  while (!in.Done()) {
    const unsigned operation = in.Byte();
    const bool utf8 = (operation & 8U) != 0;
    steps.clear();
    switch (operation % 8) {
      case 0:
      case 1:
      case 2:
      case 3: {
        const bool endLine = operation % 8 == 3;
        const std::string_view text = in.Text(in.Byte());
        CheckDisplayPrint(display, text, endLine, utf8);
        CheckStreamPrint(streamColumn, recount, text, endLine, utf8);
        break;
      }
      case 4:
        PlaceClear(display, steps);
        CheckPosition(display);
        CheckSteps(geometry, steps);
        Check(steps.size() == 1 && steps[0].kind == StepKind::kClear, "a clear is one step");
        break;
      case 5:
        PlaceLineEnd(display, steps);
        CheckPosition(display);
        CheckSteps(geometry, steps);
        Check(steps.size() == 1 && steps[0].kind == StepKind::kLineEnd, "a line end is one step");
        break;
      default:
        takeBack(steps);
        break;
    }
  }
  return 0;
}
