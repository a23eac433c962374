// The cursor report parser and the handling of terminfo's padding.
#include "host/terminal.h"

#include <gtest/gtest.h>

#include <string>

namespace quelb {
namespace {

// Feeds literal byte strings and numbers to the terminal helpers and compares the results, with no
// terminal involved. Cursor answers go through a parser byte by byte, and its line and column are
// read only once it reports a whole answer. The appending tests gather several calls in one string
// and compare it once.
TEST(FeedCursorReport, FindsTheAnswerAmongStrayBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    bool answered;
    int line;
    int column;
  };
  const Case cases[] = {
      {"a plain answer", "\033[12;34R", true, 12, 34},
      {"typed keys before it", "ab\r\033[5;1R", true, 5, 1},
      {"another sequence before it", "\033[A\033[24;80R", true, 24, 80},
      {"an answer begun again", "\033[3;\033[7;9R", true, 7, 9},
      {"cut short", "\033[12;3", false, 0, 0},
      {"no column", "\033[12R", false, 0, 0},
      {"line 0", "\033[0;5R", false, 0, 0},
      {"no bracket", "\0337;9R", false, 0, 0},
      {"huge numbers are kept in range", "\033[123456789;5R", true, 9999, 5},
  };
  for (const Case& c : cases) {
    CursorReportParser parser;
    bool answered = false;
    // Feeding stops at the first whole answer because || skips the call, so later bytes cannot
    // disturb the line and column.
    for (const char byte : c.bytes) answered = answered || FeedCursorReport(parser, byte);
    EXPECT_EQ(answered, c.answered) << c.name;
    if (answered) {
      EXPECT_EQ(parser.line, c.line) << c.name;
      EXPECT_EQ(parser.column, c.column) << c.name;
    }
  }
}

TEST(AppendMoveTo, TheStandardSequencesWithoutTerminfo) {
  // The unit tests never load terminfo's library, so this is the program's own formatting.
  TerminalSequences terminal;
  // In terminfo, %i adds one to both parameters, so the 1-based 12 and 1 must go in as 11 and 0 to
  // print as 12;1.
  terminal.cursorAddress = "\033[%i%p1%d;%p2%dH";
  terminal.scrollRegion = "\033[%i%p1%d;%p2%dr";
  std::string out;
  AppendMoveTo(out, terminal, 12, 1);
  AppendScrollRegion(out, terminal, 1, 24);
  AppendColour(out, "\033[3%p1%dm", 6);
  AppendColour(out, "", 6);
  // %% gives a percent sign, %p1%d gives 9, and the lone % at the end gives nothing.
  AppendColour(out, "%%%p1%d%", 9);
  EXPECT_EQ(out, "\033[12;1H\033[1;24r\033[36m%9");
}

TEST(RenditionOf, PcColoursInAnsiOrder) {
  struct Case {
    int colour;
    int terminalColours;
    Rendition rendition;
  };
  // The red and blue bits swap: 1 becomes 4, 3 becomes 6. Adding 16 means blinking; adding 8 means
  // bright, which eight colours show as bold, so 31 (16 + 8 + 7) is 7, bold and blinking.
  const Case cases[] = {
      {0, 8, {0, false, false}},    {1, 8, {4, false, false}},  {2, 256, {2, false, false}},
      {3, 8, {6, false, false}},    {4, 16, {1, false, false}}, {6, 8, {3, false, false}},
      {7, 8, {7, false, false}},    {8, 16, {8, false, false}}, {9, 256, {12, false, false}},
      {14, 16, {11, false, false}}, {15, 8, {7, true, false}},  {15, 256, {15, false, false}},
      {18, 8, {2, false, true}},    {31, 8, {7, true, true}},   {27, 256, {14, false, true}},
  };
  for (const Case& c : cases) {
    const Rendition got = RenditionOf(c.colour, c.terminalColours);
    EXPECT_EQ(got.ansi, c.rendition.ansi) << c.colour << " on " << c.terminalColours;
    EXPECT_EQ(got.bold, c.rendition.bold) << c.colour << " on " << c.terminalColours;
    EXPECT_EQ(got.blink, c.rendition.blink) << c.colour << " on " << c.terminalColours;
  }
}

TEST(AppendSequence, LeavesPaddingOut) {
  std::string out;
  AppendSequence(out, "\033[H\033[J$<50>");
  AppendSequence(out, "\033[?5h$<100/>\033[?5l");
  EXPECT_EQ(out, "\033[H\033[J\033[?5h\033[?5l");
}

}  // namespace
}  // namespace quelb
