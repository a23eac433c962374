// The cells of characters: the same on both systems, whatever the process's locale, so that a
// text is placed alike.
#include "host/console/cell_width.h"

#include <gtest/gtest.h>

namespace quelb {
namespace {

// Checks the widths text placing relies on, first CellWidth on sample characters, then the range
// lookup CellWidthIn on a small table of its own, where the expected results can be read off the
// ranges.
TEST(CellWidth, AsTheLinuxCLibraryCountsThemInAUtf8Locale) {
  struct Case {
    const char* name;
    char32_t character;
    int cells;
  };
  const Case cases[] = {
      {"a letter", U'a', 1},
      {"a Latin-1 letter", U'\u00e9', 1},
      {"a PC picture", U'\u263a', 1},
      {"an ideograph", U'\u4e2d', 2},
      {"a Hangul syllable", U'\uac00', 2},
      {"a full-width letter", U'\uff21', 2},
      {"an emoji beyond U+FFFF", U'\U0001f600', 2},
      {"an ideograph beyond U+FFFF", U'\U00020000', 2},
      {"a combining accent", U'\u0301', 0},
      {"a zero-width space", U'\u200b', 0},
      {"a control character", U'\u0007', -1},
      {"a C1 control character", U'\u0085', -1},
      {"a code no character has", U'\u0378', -1},
      {"the last code of all", U'\U0010fffd', 1},
  };
  for (const Case& c : cases) EXPECT_EQ(CellWidth(c.character), c.cells) << c.name;
}

TEST(CellWidthIn, TheRangeThatHoldsTheCodeOrOne) {
  constexpr CellRange kRanges[] = {{0x10, 0x1F, -1}, {0x30, 0x30, 0}, {0x40, 0x4F, 2}};
  struct Case {
    char32_t character;
    int cells;
  };
  // Both ends of a range belong to it: 0x1F gives -1, 0x20 falls in a gap and gives 1.
  const Case cases[] = {{0x0, 1},  {0xF, 1},  {0x10, -1}, {0x1F, -1}, {0x20, 1}, {0x2F, 1},
                        {0x30, 0}, {0x31, 1}, {0x40, 2},  {0x4F, 2},  {0x50, 1}, {0x10FFFF, 1}};
  for (const Case& c : cases) {
    // The unary plus turns the char32_t into a plain integer, which the stream can print as a
    // number.
    EXPECT_EQ(CellWidthIn(kRanges, c.character), c.cells) << std::hex << "U+" << +c.character;
  }
  EXPECT_EQ(CellWidthIn({}, 0x41), 1) << "no ranges";
}

}  // namespace
}  // namespace quelb
