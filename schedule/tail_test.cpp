// The command tail normalised.
#include "schedule/tail.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace quelb {
namespace {

// Checks how a raw command line becomes the pair of texts in a CommandTail. Tables of cases cover
// the blanks skipped in front and the bytes that end the tail, a long line shows that nothing is
// cut off, and a sweep over single bytes pins the case mapping. Throughout, asTyped must keep the
// typed bytes, while text may differ from it just in the letters a-z.
TEST(NormaliseTail, LeadingBlanksSkippedAndLettersUpperCased) {
  struct Case {
    const char* name;
    std::string raw;
    std::string text;
    std::string asTyped;
  };
  // The upper-half literals are split because a hex escape takes in every hex digit after it: \x84
  // followed directly by an a would be read as one escape.
  const Case cases[] = {
      {"words upper-cased", "mon backup", "MON BACKUP", "mon backup"},
      {"three leading blanks", "   nynnnnn copy a b", "NYNNNNN COPY A B", "nynnnnn copy a b"},
      {"a leading tab is kept", "\tmon", "\tMON", "\tmon"},
      {"inner and trailing blanks stay", "MON   BACKUP  ", "MON   BACKUP  ", "MON   BACKUP  "},
      {"four blanks", "    ", "", ""},
      {"nothing at all", "", "", ""},
      {"monthly form with a path", "=15 dir c:\\", "=15 DIR C:\\", "=15 dir c:\\"},
      {"upper-half bytes are not letters",
       "Y\x84"
       "a",
       "Y\x84"
       "A",
       "Y\x84"
       "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case: " + std::string(c.name));
    const CommandTail tail = NormaliseTail(c.raw);
    EXPECT_EQ(tail.text, c.text);
    EXPECT_EQ(tail.asTyped, c.asTyped);
  }
}

TEST(NormaliseTail, LongTailIsTakenWhole) {
  std::string command = "mon ";
  for (int i = 0; command.size() < 40000; ++i) command += static_cast<char>('a' + i % 26);
  const CommandTail tail = NormaliseTail(command);
  ASSERT_EQ(tail.asTyped, command);
  for (size_t i = 0; i < tail.text.size(); ++i) {
    ASSERT_EQ(tail.text[i], std::toupper(static_cast<unsigned char>(tail.asTyped[i])))
        << "at " << i;
  }
}

TEST(NormaliseTail, EndsAtTheFirstNulOrCarriageReturn) {
  struct Case {
    const char* name;
    std::string raw;
    std::string text;
  };
  // The cases with a NUL give their length, since a string built from the bare literal would stop
  // at the first NUL and the bytes after it would never be tested.
  const Case cases[] = {
      {"NUL", std::string(" MON\0BACKUP", 11), "MON"},
      {"carriage return", " MON\rBACKUP", "MON"},
      {"carriage return before a NUL", std::string(" a\rb\0c", 6), "A"},
      {"NUL right after the blanks", std::string("   \0MON", 7), ""},
      {"NUL first", std::string("\0MON", 4), ""},
      {"carriage return first", "\r", ""},
      {"blanks before the end stay", "MON  \r", "MON  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case: " + std::string(c.name));
    const CommandTail tail = NormaliseTail(c.raw);
    EXPECT_EQ(tail.text, c.text);
    EXPECT_EQ(tail.asTyped.size(), tail.text.size());
  }
}

TEST(NormaliseTail, OnlyAToZAreUpperCasedInTheTextAndNothingInTheTwin) {
  for (int byte = 0x01; byte <= 0xFF; ++byte) {
    // A CR would end the tail, as would the NUL that the loop starts after. The X in front keeps a
    // blank from being skipped as a leading one.
    if (byte == '\r') continue;
    const char typed = static_cast<char>(byte);
    const CommandTail tail = NormaliseTail(std::string{'X', typed});
    const char upper = byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 0x20) : typed;
    EXPECT_EQ(tail.text, std::string({'X', upper})) << "case: byte " << byte;
    EXPECT_EQ(tail.asTyped, std::string({'X', typed})) << "case: byte " << byte;
  }
}

TEST(NormaliseTail, TwinHoldsTheTypedBytesAtTheSamePositions) {
  const CommandTail tail = NormaliseTail("  mOn BaCk\tUp.Sh  ");
  EXPECT_EQ(tail.text, "MON BACK\tUP.SH  ");
  EXPECT_EQ(tail.asTyped, "mOn BaCk\tUp.Sh  ");
}

}  // namespace
}  // namespace quelb
