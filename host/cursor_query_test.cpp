// The cursor report parser.
#include "host/cursor_query.h"

#include <gtest/gtest.h>

#include <string>

namespace quelb {
namespace {

TEST(FeedCursorReport, FindsTheAnswerAmongStrayBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    bool answered;
    int line;
    int column;
  };
  // In the row begun again, the second ESC discards the 3 read so far and the answer is 7;9. In
  // the row without a bracket, \0337 is ESC followed by the digit 7.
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
    // Once an answer is complete the short circuit feeds no more bytes, so the parser keeps that
    // answer's numbers.
    for (const char byte : c.bytes) answered = answered || FeedCursorReport(parser, byte);
    EXPECT_EQ(answered, c.answered) << c.name;
    // Rows without an answer hold zeros that are not compared.
    if (answered) {
      EXPECT_EQ(parser.line, c.line) << c.name;
      EXPECT_EQ(parser.column, c.column) << c.name;
    }
  }
}

}  // namespace
}  // namespace quelb
