// The placing rules, on the display and on the redirected stream.
#include "host/console/placing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelb {
namespace {

// The tables below write a printed line and a UTF-8 locale as true.
Ending EndingOf(bool endLine) { return endLine ? Ending::kEndLine : Ending::kStayOnLine; }
// Single-byte is what Place and Stream fall back on when no locale is given, so in most tests
// below each byte is a glyph of its own and a text's length is its count of cells.
Encoding EncodingOf(bool utf8) { return utf8 ? Encoding::kUtf8 : Encoding::kSingleByte; }

// The steps stay in the order the display would be told them. A step's glyph may hold a view of
// the printed text instead of a copy, so a test that reads glyph bytes must keep that text alive;
// tests that pass a temporary text look at positions, kinds and shapes alone.
struct Placed {
  Position end;
  std::vector<DisplayStep> steps;
};

// Runs one PlaceOnDisplay on a display made for this call, so nothing carries over between cases.
// A test of what a second text does after a first needs its own DisplayState, as the test of the
// exactly filled row has.
Placed Place(Geometry geometry, Position start, const std::string& text, bool endLine,
             bool utf8 = false) {
  DisplayState display{geometry, start};
  Placed placed;
  PlaceOnDisplay(display, text, EndingOf(endLine), EncodingOf(utf8), placed.steps);
  placed.end = display.position;
  return placed;
}

// Line ends, bells and clears are passed over, so the front entry is where the first glyph landed
// after any line end the fit check put before it, and the size is the number of glyphs drawn.
std::vector<Position> GlyphPositions(const Placed& placed) {
  std::vector<Position> positions;
  for (const DisplayStep& step : placed.steps) {
    if (step.kind == StepKind::kGlyph) positions.push_back(step.at);
  }
  return positions;
}

int CountSteps(const Placed& placed, StepKind kind) {
  int count = 0;
  for (const DisplayStep& step : placed.steps) count += step.kind == kind ? 1 : 0;
  return count;
}

std::string Stream(int& column, const std::string& text, bool endLine, bool utf8 = false) {
  std::string bytes;
  PlaceOnStream(column, text, EndingOf(endLine), EncodingOf(utf8), bytes);
  return bytes;
}

constexpr Geometry kUsual = {80, 25};

TEST(FitCheck, PiecesStartANewLineOnlyWhenTheyDoNotFit) {
  struct Case {
    const char* name;
    int column;
    int length;
    bool lineEndFirst;
  };
  // A text fits when column + length - 1 is at most the width: 40 + 41 - 1 = 80 fits, 40 + 42 - 1
  // = 81 does not. The empty text at column 81 gives 80 and fits by the same sum. Column 1 is
  // exempt, as a new line would gain a long text nothing.
  const Case cases[] = {
      {"50 characters at column 40", 40, 50, true},
      {"exactly 41 characters at column 40", 40, 41, false},
      {"42 characters at column 40", 40, 42, true},
      {"130 characters at column 1", 1, 130, false},
      {"one character at column 81", 81, 1, true},
      {"the empty text at column 81", 81, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NeedsLineEndFirst(c.column, 80, c.length), c.lineEndFirst) << c.name;
  }
}

TEST(PlaceOnDisplay, LongTextsWrapWhereTheRulesSay) {
  struct Case {
    const char* name;
    Position start;
    int length;
    Position firstGlyph;
    Position lastGlyph;
    Position end;
  };
  const Case cases[] = {
      {"50 at column 40 starts the next line", {5, 40}, 50, {6, 1}, {6, 50}, {6, 51}},
      {"41 at column 40 fills the line", {5, 40}, 41, {5, 40}, {5, 80}, {5, 81}},
      {"130 at column 1 wraps once", {5, 1}, 130, {5, 1}, {6, 50}, {6, 51}},
      {"81 at column 1 puts one on the next line", {5, 1}, 81, {5, 1}, {6, 1}, {6, 2}},
  };
  for (const Case& c : cases) {
    const Placed placed = Place(kUsual, c.start, std::string(c.length, 'x'), false);
    const std::vector<Position> glyphs = GlyphPositions(placed);
    // An assertion that stops the test, because front() and back() below are undefined on an empty
    // vector.
    ASSERT_EQ(glyphs.size(), static_cast<size_t>(c.length)) << c.name;
    EXPECT_EQ(glyphs.front().line, c.firstGlyph.line) << c.name;
    EXPECT_EQ(glyphs.front().column, c.firstGlyph.column) << c.name;
    EXPECT_EQ(glyphs.back().line, c.lastGlyph.line) << c.name;
    EXPECT_EQ(glyphs.back().column, c.lastGlyph.column) << c.name;
    EXPECT_EQ(placed.end.line, c.end.line) << c.name;
    EXPECT_EQ(placed.end.column, c.end.column) << c.name;
  }
}

TEST(PlaceOnDisplay, ALineThatExactlyFillsTheRowEndsWithOneLineEnd) {
  DisplayState display{kUsual, {5, 40}};
  std::vector<DisplayStep> steps;
  PlaceOnDisplay(display, std::string(41, 'x'), Ending::kStayOnLine, Encoding::kSingleByte, steps);
  PlaceOnDisplay(display, "", Ending::kEndLine, Encoding::kSingleByte, steps);
  EXPECT_EQ(display.position.line, 6);
  EXPECT_EQ(display.position.column, 1);
}

TEST(PlaceOnDisplay, ControlBytes) {
  struct Case {
    const char* name;
    Position start;
    std::string text;
    Position end;
    int glyphs;
  };
  const Case cases[] = {
      {"tab at column 1", {3, 1}, "\t", {3, 9}, 8},
      {"tab at column 8 writes one blank", {3, 8}, "\t", {3, 9}, 1},
      {"tab at column 9", {3, 9}, "\t", {3, 17}, 8},
      {"tab at column 80 fills the line", {3, 80}, "\t", {3, 81}, 1},
      {"tab at column 81 starts the next line", {3, 81}, "\t", {4, 9}, 8},
      {"bell does not move", {3, 5}, "\a", {3, 5}, 0},
      {"line feed", {3, 5}, "\n", {4, 1}, 0},
      {"carriage return is a line end", {3, 5}, "\r", {4, 1}, 0},
      {"0x0B goes home without clearing", {3, 5}, "\v", {1, 1}, 0},
      {"0x0C clears", {3, 5}, "\f", {1, 1}, 0},
      {"0x1C moves right", {3, 5}, "\x1c", {3, 6}, 0},
      {"0x1C at column 80 goes to the next line", {3, 80}, "\x1c", {4, 1}, 0},
      {"0x1C at column 80 of line 24 stays", {24, 80}, "\x1c", {24, 80}, 0},
      {"0x1D moves left", {3, 5}, "\x1d", {3, 4}, 0},
      {"0x1D at column 1 goes to the previous line", {3, 1}, "\x1d", {2, 80}, 0},
      {"0x1D at column 1 of line 1 stays", {1, 1}, "\x1d", {1, 1}, 0},
      {"0x1E moves up", {3, 5}, "\x1e", {2, 5}, 0},
      {"0x1E on line 1 stays", {1, 5}, "\x1e", {1, 5}, 0},
      {"0x1F moves down", {3, 5}, "\x1f", {4, 5}, 0},
      {"0x1F on line 24 stays", {24, 5}, "\x1f", {24, 5}, 0},
      {"0x08 is drawn", {3, 5}, "\b", {3, 6}, 1},
      {"0x1B is drawn", {3, 5}, "\x1b", {3, 6}, 1},
      {"NUL is drawn", {3, 5}, std::string(1, '\0'), {3, 6}, 1},
      {"0x7F is drawn", {3, 5}, "\x7f", {3, 6}, 1},
  };
  for (const Case& c : cases) {
    const Placed placed = Place(kUsual, c.start, c.text, false);
    EXPECT_EQ(placed.end.line, c.end.line) << c.name;
    EXPECT_EQ(placed.end.column, c.end.column) << c.name;
    EXPECT_EQ(static_cast<int>(GlyphPositions(placed).size()), c.glyphs) << c.name;
  }
  // The table sees positions and glyphs, and these cannot tell a bell from a byte that is ignored,
  // nor 0x0C from 0x0B, which also ends at {1, 1} with no glyph. The step kinds make the
  // difference visible.
  EXPECT_EQ(CountSteps(Place(kUsual, {3, 5}, "\a", false), StepKind::kBell), 1);
  EXPECT_EQ(CountSteps(Place(kUsual, {3, 5}, "\f", false), StepKind::kClear), 1);
}

TEST(PlaceOnDisplay, DrawnControlBytesShowAStandIn) {
  // 0x84 is no control byte, but in a single-byte locale a high byte too has no glyph of its own
  // here and takes the same route.
  for (const char byte : {'\0', '\x01', '\b', '\x1b', '\x7f', '\x84'}) {
    const Placed placed = Place(kUsual, {3, 5}, std::string(1, byte), false);
    ASSERT_EQ(placed.steps.size(), 1U) << static_cast<int>(byte);
    EXPECT_EQ(placed.steps[0].glyph.shape, GlyphShape::kStandIn) << static_cast<int>(byte);
  }
}

TEST(PlaceOnDisplay, LineEndsOnTheLastTextLineScrollAndNeverReachTheBottomLine) {
  struct Case {
    const char* name;
    Position start;
    std::string text;
    bool endLine;
    int scrolls;
  };
  const Case cases[] = {
      {"line end on line 24", {24, 12}, "", true, 1},
      {"line end on line 23", {23, 12}, "", true, 0},
      {"line end on the bottom line", {25, 12}, "", true, 1},
      {"a wrapped text on line 24", {24, 1}, std::string(100, 'x'), false, 1},
      {"many line feeds", {20, 1}, std::string(10, '\n'), false, 6},
  };
  for (const Case& c : cases) {
    const Placed placed = Place(kUsual, c.start, c.text, c.endLine);
    int scrolls = 0;
    for (const DisplayStep& step : placed.steps) {
      if (step.kind == StepKind::kLineEnd && step.scrolls) ++scrolls;
      if (step.kind == StepKind::kGlyph) {
        EXPECT_LT(step.at.line, 25) << c.name;
      }
    }
    EXPECT_EQ(scrolls, c.scrolls) << c.name;
    EXPECT_LE(placed.end.line, 24) << c.name;
  }
}

TEST(PlaceOnDisplay, NarrowDisplays) {
  // A 40-column display wraps at 40, a one-column display after every character, and a tab
  // on a display narrower than a tab stop still ends.
  Placed placed = Place({40, 25}, {2, 30}, std::string(11, 'x'), true);
  EXPECT_EQ(GlyphPositions(placed).front().line, 2);
  EXPECT_EQ(placed.end.line, 3);

  placed = Place({1, 3}, {1, 1}, "abc\t", false);
  EXPECT_LE(placed.end.line, 2);
  for (const Position& at : GlyphPositions(placed)) EXPECT_EQ(at.column, 1);

  placed = Place({5, 25}, {1, 1}, "\t\t", false);
  EXPECT_EQ(placed.end.line, 2);
  EXPECT_EQ(placed.end.column, 6);

  // On a display as wide as a tab stop or wider, a tab wraps and goes on to the next stop.
  placed = Place({100, 25}, {3, 98}, "\t", false);
  EXPECT_EQ(placed.end.line, 4);
  EXPECT_EQ(placed.end.column, 9);
  EXPECT_EQ(GlyphPositions(placed).size(), 11U);
}

TEST(PlaceOnDisplay, WideGlyphsCountTwoCells) {
  const std::string wide = "\xe6\x97\xa5";  // U+65E5, two cells
  // A wide glyph never starts in the last column: it moves to the next line whole.
  Placed placed = Place(kUsual, {3, 80}, wide, false, true);
  ASSERT_EQ(GlyphPositions(placed).size(), 1U);
  EXPECT_EQ(GlyphPositions(placed)[0].line, 4);
  EXPECT_EQ(placed.end.column, 3);
  // The fit check counts cells: 20 wide glyphs are 40 cells.
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += wide;
  EXPECT_EQ(MeasureText(twenty, Encoding::kUtf8), 40);
  placed = Place(kUsual, {3, 41}, twenty, false, true);
  // 41 + 40 - 1 = 80 fits and 42 + 40 - 1 = 81 does not. Counting glyphs would let the second text
  // stay, and counting its 60 bytes would move the first one too.
  EXPECT_EQ(GlyphPositions(placed).front().line, 3);
  placed = Place(kUsual, {3, 42}, twenty, false, true);
  EXPECT_EQ(GlyphPositions(placed).front().line, 4);
  // Too wide for a one-column display: shown as one cell.
  placed = Place({1, 5}, {1, 1}, wide, false, true);
  ASSERT_EQ(placed.steps.size(), 1U);
  EXPECT_EQ(placed.steps[0].glyph.shape, GlyphShape::kQuestionMark);
  // A malformed or unprintable sequence is one stand-in cell per byte.
  EXPECT_EQ(MeasureText("\xe6\x97", Encoding::kUtf8), 2);
  // These two bytes are well-formed UTF-8 for U+0085, a control character, so being decodable is
  // not enough to count as one glyph. U+00E4 on the next line is printable and counts one cell for
  // its two bytes.
  EXPECT_EQ(MeasureText("\xc2\x85", Encoding::kUtf8), 2);
  EXPECT_EQ(MeasureText("\xc3\xa4", Encoding::kUtf8), 1);
  // One byte a glyph: the same bytes are three cells.
  EXPECT_EQ(MeasureText(wide, Encoding::kSingleByte), 3);
}

TEST(PlaceOnStream, BytesAndColumn) {
  struct Case {
    const char* name;
    int column;
    std::string text;
    bool endLine;
    std::string bytes;
    int endColumn;
  };
  // Unlike the display, the stream does not wrap a long text: 130 bytes from column 1 leave column
  // 131, and the next non-empty piece then starts a new line. The cursor bytes 0x1C and 0x1F move
  // nothing here and count one column like the bell and 0x08, so four such bytes lead from 5 to 9.
  // NUL adds neither a byte nor a column.
  const Case cases[] = {
      {"a line", 1, "abc", true, "abc\r\n", 1},
      {"an empty line at column 12", 12, "", true, "\r\n", 1},
      {"50 at column 40", 40, std::string(50, 'x'), false, "\r\n" + std::string(50, 'x'), 51},
      {"41 at column 40", 40, std::string(41, 'x'), false, std::string(41, 'x'), 81},
      {"130 at column 1 is not cut", 1, std::string(130, 'x'), false, std::string(130, 'x'), 131},
      {"20 after 70", 71, std::string(20, 'y'), false, "\r\n" + std::string(20, 'y'), 21},
      {"LF and CR each become CR LF", 5, "a\nb\rc", false, "a\r\nb\r\nc", 2},
      {"NUL is dropped", 5, std::string("a\0b", 3), false, "ab", 7},
      {"tab at column 1", 1, "\t", false, "\t", 9},
      {"tab at column 8", 8, "\t", false, "\t", 9},
      {"tab at column 9", 9, "\t", false, "\t", 17},
      {"0x0B and 0x0C go to column 1", 5, "\v", false, "\v", 1},
      {"0x0C", 5, "\f", false, "\f", 1},
      {"other control bytes count one", 5, "\a\x1c\x1f\b", false, "\a\x1c\x1f\b", 9},
      {"high bytes unchanged", 5, "\x84\xff", false, "\x84\xff", 7},
  };
  for (const Case& c : cases) {
    // A copy, as the table is const and Stream moves the column on. The bytes must be checked
    // first, since that call is what produces the column compared after it.
    int column = c.column;
    EXPECT_EQ(Stream(column, c.text, c.endLine), c.bytes) << c.name;
    EXPECT_EQ(column, c.endColumn) << c.name;
  }
}

TEST(PlaceOnStream, ATerminalGetsStandInsForControlBytes) {
  struct Case {
    const char* name;
    std::string text;
    StandIns standIns;
    std::string bytes;
    int endColumn;
  };
  const Case cases[] = {
      {"escape into a file stays", "\x1b[7m", StandIns::kNone, "\x1b[7m", 9},
      {"escape on a terminal", "\x1b[7m", StandIns::kQuestionMark, "?[7m", 9},
      {"escape as a picture", "\x1b[7m", StandIns::kCp437, "\u2190[7m", 9},
      {"tab and bell stay", "\t\a", StandIns::kQuestionMark, "\t\a", 10},
      {"line ends and NUL as in a file", std::string("a\0\nb", 4), StandIns::kCp437, "a\r\nb", 2},
      {"0x7F, 0x0C and 0x9B", "\x7f\f\x9b", StandIns::kCp437, "\u2302\u2640\u00A2", 8},
  };
  for (const Case& c : cases) {
    int column = 5;
    std::string bytes;
    PlaceOnStream(column, c.text, Ending::kStayOnLine, Encoding::kSingleByte, bytes, c.standIns);
    EXPECT_EQ(bytes, c.bytes) << c.name;
    EXPECT_EQ(column, c.endColumn) << c.name;
  }
}

// Long plain runs are taken a word at a time: a byte at the edge of the plain range, or just
// outside it, must be found at every place in a word, as if each byte came alone.
TEST(PlaceOnStream, LongTextsGiveTheBytesOfTheirBytesOneByOne) {
  // Space and '~' are the two ends of the plain range, with 0x1F and 0x7F their neighbours outside
  // it. 0x80 is the lowest byte with the high bit set, and 0xC3 would begin a longer glyph in
  // UTF-8 but stands alone here.
  const char edges[] = {'\0', '\t', '\x1f', ' ', '~', '\x7f', '\x80', '\xc3', '\xff'};
  for (const char edge : edges) {
    for (size_t at = 0; at < 20; ++at) {
      std::string text(20, 'q');
      text[at] = edge;
      int wholeColumn = 5;
      std::string whole;
      // The starting column matters: 20 bytes from column 5 fit the line, even with a tab among
      // them. From column 70 the whole text would start a new line at once, while single bytes
      // would do so after column 80, and the two results would rightly differ.
      PlaceOnStream(wholeColumn, text, Ending::kStayOnLine, Encoding::kSingleByte, whole,
                    StandIns::kCp437);
      int column = 5;
      std::string oneByOne;
      for (const char byte : text) {
        PlaceOnStream(column, std::string_view(&byte, 1), Ending::kStayOnLine,
                      Encoding::kSingleByte, oneByOne, StandIns::kCp437);
      }
      EXPECT_EQ(whole, oneByOne) << "byte " << int(static_cast<unsigned char>(edge)) << " at "
                                 << at;
      EXPECT_EQ(wholeColumn, column)
          << "byte " << int(static_cast<unsigned char>(edge)) << " at " << at;
    }
  }
}

// A plain text is told from any other at every length, the short ones below a word and the
// overlapping last word of the longer ones among them; the quicker path of the stream, which
// checks as it copies, copies each plain one whole and refuses every other, leaving the
// column as it was.
TEST(IsPlainText, AnyByteOutsideTheRangeAtAnyPlace) {
  const char outside[] = {'\0', '\t', '\x1f', '\x7f', '\x80', '\xff'};
  for (size_t length = 0; length <= 20; ++length) {
    std::string text(length, '~');
    // Different letters, 'A' to 'T' at the longest, so that a copy which puts a piece in the wrong
    // place cannot pass for the right text.
    for (size_t at = 0; at < length; ++at) text[at] = static_cast<char>('A' + at);
    EXPECT_TRUE(IsPlainText(text)) << length;
    EXPECT_TRUE(IsPlainText(std::string(length, ' '))) << length;
    std::string room(length + kPlainStreamLineEnds, '\0');
    int column = 1;
    EXPECT_EQ(PlacePlainOnStream(column, text, Ending::kStayOnLine, room), length);
    EXPECT_EQ(room.substr(0, length), text);
    for (size_t at = 0; at < length; ++at) {
      for (const char byte : outside) {
        std::string changed = text;
        changed[at] = byte;
        EXPECT_FALSE(IsPlainText(changed))
            << int(static_cast<unsigned char>(byte)) << " at " << at << " of " << length;
        // The refused call asks for a line end, which would leave column 1 had it gone through.
        // Finding 5 afterwards shows that the column is not touched before the whole text has been
        // checked.
        column = 5;
        EXPECT_EQ(PlacePlainOnStream(column, changed, Ending::kEndLine, room), kNotPlain)
            << int(static_cast<unsigned char>(byte)) << " at " << at << " of " << length;
        EXPECT_EQ(column, 5);
      }
    }
  }
}

// The quicker path of a plain text on the display places what PlaceOnDisplay places, its
// glyphs that share a line in one step: wrapped where a glyph no longer fits, the fit check's
// line end and the printed line's among them.
TEST(PlacePlainOnDisplay, TheGlyphsAndPositionOfPlaceOnDisplay) {
  for (const int width : {1, 2, 5, 80}) {
    // The starts cover the column exempt from the fit check, the one after it, the last cell and
    // the full line. For narrow widths some of them coincide, which merely repeats a case.
    for (const int start : {1, 2, width, width + 1}) {
      for (const size_t length : {size_t{0}, size_t{1}, size_t{4}, size_t{5}, size_t{12}}) {
        for (const bool endLine : {false, true}) {
          std::string text;
          for (size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i);
          const Geometry geometry{width, 4};
          const Placed placed = Place(geometry, {3, start}, text, endLine);
          DisplayState display{geometry, {3, start}};
          std::vector<DisplayStep> runs;
          PlacePlainOnDisplay(display, text, EndingOf(endLine), runs);
          std::string glyphs;  // one letter a glyph, '/' a line end, '^' a scroll
          for (const DisplayStep& step : placed.steps) {
            glyphs += step.kind == StepKind::kGlyph ? std::string(step.glyph.bytes)
                      : step.scrolls                ? "^"
                                                    : "/";
          }
          std::string fromRuns;
          // The index, in the one-by-one list, of the next run's first glyph. It advances by the
          // run's bytes, as a plain glyph is one byte. With width 5 and 12 letters from column 1
          // the runs are "abcde", "fghij" and "kl", and their first glyphs are numbers 0, 5 and
          // 10.
          size_t glyphAt = 0;
          for (const DisplayStep& step : runs) {
            if (step.kind != StepKind::kGlyph) {
              fromRuns += step.scrolls ? "^" : "/";
              continue;
            }
            fromRuns += step.glyph.bytes;
            EXPECT_EQ(step.glyph.cells, static_cast<int>(step.glyph.bytes.size()));
            const Position first = GlyphPositions(placed).at(glyphAt);
            EXPECT_EQ(step.at.line, first.line) << text << " at column " << start;
            EXPECT_EQ(step.at.column, first.column) << text << " at column " << start;
            glyphAt += step.glyph.bytes.size();
          }
          const std::string where = text + " at column " + std::to_string(start) + " of " +
                                    std::to_string(width) + (endLine ? ", a line" : "");
          EXPECT_EQ(fromRuns, glyphs) << where;
          EXPECT_EQ(display.position.line, placed.end.line) << where;
          EXPECT_EQ(display.position.column, placed.end.column) << where;
        }
      }
    }
  }
}

// The quicker path of a plain text writes what PlaceOnStream writes, the fit check's line end
// and the printed line's among it, into a buffer of the caller's.
TEST(PlacePlainOnStream, TheBytesAndColumnOfPlaceOnStream) {
  // Starts and lengths meet at the edge of the line: 40 with 41 and 41 with 40 both reach column
  // 80 exactly, while 41 with 41 needs a line end first. From column 1 even 130 goes without one.
  for (const int start : {1, 2, 40, 41, 80, 81}) {
    for (const size_t length :
         {size_t{0}, size_t{1}, size_t{7}, size_t{40}, size_t{41}, size_t{80}, size_t{130}}) {
      for (const bool endLine : {false, true}) {
        const std::string text(length, 'x');
        int column = start;
        const std::string expected = Stream(column, text, endLine);
        int plainColumn = start;
        // Room for the longest result: 130 bytes from column 2 as a printed line take a CR LF on
        // both sides, 134 in all.
        std::string room(length + kPlainStreamLineEnds, '\0');
        const size_t placed = PlacePlainOnStream(plainColumn, text, EndingOf(endLine), room);
        // This has to stop the test before the resize, since kNotPlain is the largest size_t and
        // no string can grow to it. The resize then cuts off the unused room, so that the
        // comparison sees the written bytes alone.
        ASSERT_NE(placed, kNotPlain) << length;
        room.resize(placed);
        EXPECT_EQ(room, expected) << length << " at column " << start << ", line " << endLine;
        EXPECT_EQ(plainColumn, column) << length << " at column " << start;
      }
    }
  }
}

TEST(PlaceOnStream, WideGlyphsCountTwoCells) {
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += "\xe6\x97\xa5";
  int column = 42;
  EXPECT_EQ(Stream(column, twenty, false, true), "\r\n" + twenty);
  // After the CR LF the 20 glyphs take 40 cells, so the column is 41, not the 61 that their 60
  // bytes would give.
  EXPECT_EQ(column, 41);
}

TEST(NextTabStop, EveryEighthColumn) {
  // A column that is itself a stop goes on to the following one: 9 gives 17, and 17 gives 25. From
  // 80 the stop is 81, the full-line position of an 80-column display, so a tab there fits without
  // a wrap.
  const int expected[][2] = {{1, 9}, {2, 9}, {8, 9}, {9, 17}, {16, 17}, {17, 25}, {80, 81}};
  for (const auto& [column, stop] : expected) {
    EXPECT_EQ(NextTabStop(column), stop) << "column " << column;
  }
}

}  // namespace
}  // namespace quelb
