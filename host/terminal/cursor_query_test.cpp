// Taking apart what the terminal sends after the cursor position and device attributes
// queries: the two answers, and the typed keys around them kept whole and in order.
#include "host/terminal/cursor_query.h"

#include <gtest/gtest.h>

#include <string>

namespace quelb {
namespace {

// The bytes the user typed, in order.
std::string Typed(std::string_view bytes, const QueryReplies& replies) {
  std::string typed;
  for (size_t at = 0; at < bytes.size(); ++at) {
    if (IsTyped(replies, at)) typed += bytes[at];
  }
  return typed;
}

TEST(SplitReplies, PicksTheAnswersOutAndKeepsEveryOtherByteInOrder) {
  struct Case {
    const char* name;
    std::string bytes;
    bool attributes;
    int line;  // 0: no position
    int column;
    std::string typed;
  };
  const Case cases[] = {
      {"both answers", "\033[12;34R\033[?1;2c", true, 12, 34, ""},
      {"attributes alone", "\033[?62;1;4c", true, 0, 0, ""},
      {"attributes without parameters", "\033[?c", true, 0, 0, ""},
      {"keys before, between and after", "ab\r\033[5;1Rc\033[?1;2cd\033[A", true, 5, 1,
       "ab\rcd\033[A"},
      {"a key of the answer's shape typed ahead", "\033[1;2R\033[7;9R\033[?1;2c", true, 7, 9,
       "\033[1;2R"},
      {"a lone escape key before the answer", "\033\033[3;4R\033[?6c", true, 3, 4, "\033"},
      {"an answer begun again", "\033[3;\033[7;9R", false, 7, 9, "\033[3;"},
      {"the position without the attributes yet", "x\033[5;1R", false, 5, 1, "x"},
      {"a position after the attributes was typed", "\033[?1;2c\033[5;1R", true, 0, 0, "\033[5;1R"},
      {"the position still coming", "\033[12;3", false, 0, 0, ""},
      {"the attributes still coming", "\033[5;1R\033[?1;2", false, 5, 1, ""},
      {"an escape at the end, after a key", "x\033", false, 0, 0, "x"},
      {"a sequence broken off by a key", "\033[12;3x", false, 0, 0, "\033[12;3x"},
      {"an arrow key at the end", "\033[5;1R\033[A", false, 5, 1, "\033[A"},
      {"a second separator is no answer", "\033[1;2;3", false, 0, 0, "\033[1;2;3"},
      {"no column", "\033[12R", false, 0, 0, "\033[12R"},
      {"line 0", "\033[0;5R", false, 0, 0, "\033[0;5R"},
      {"no bracket", "\0337;9R", false, 0, 0, "\0337;9R"},
      {"an attributes answer without its question mark", "\033[1;2c", false, 0, 0, "\033[1;2c"},
      {"huge numbers are kept in range", "\033[123456789;5R", false, 9999, 5, ""},
      {"nothing", "", false, 0, 0, ""},
      {"bytes of every value", std::string("\0\xff\x7f\n", 4), false, 0, 0,
       std::string("\0\xff\x7f\n", 4)},
  };
  for (const Case& c : cases) {
    const QueryReplies replies = SplitReplies(c.bytes);
    EXPECT_EQ(replies.attributesAnswered, c.attributes) << c.name;
    ASSERT_EQ(replies.position.has_value(), c.line > 0) << c.name;
    if (replies.position) {
      EXPECT_EQ(replies.position->line, c.line) << c.name;
      EXPECT_EQ(replies.position->column, c.column) << c.name;
    }
    EXPECT_EQ(Typed(c.bytes, replies), c.typed) << c.name;
  }
}

TEST(SplitReplies, AnswersCutIntoPiecesAreFoundOnceWhole) {
  // Bytes come in as they are read: each longer prefix is taken apart afresh.
  const std::string bytes = "q\033[24;80R\033[?1;2c";
  for (size_t size = 0; size <= bytes.size(); ++size) {
    const std::string_view read = std::string_view(bytes).substr(0, size);
    const QueryReplies replies = SplitReplies(read);
    const bool whole = size == bytes.size();
    EXPECT_EQ(replies.attributesAnswered, whole) << size;
    EXPECT_EQ(replies.position.has_value(), size >= 9) << size;
    // Never a byte of an answer taken for a key, however little of it has come.
    EXPECT_EQ(Typed(read, replies), size > 0 ? "q" : "") << size;
    const bool coming = size > 1 && size != 9 && !whole;
    EXPECT_EQ(replies.unfinishedAnswer.length > 0, coming) << size;
  }
}

}  // namespace
}  // namespace quelb
