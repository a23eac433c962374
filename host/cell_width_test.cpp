// The cells of characters: the same on both systems, so that a text is placed alike.
#include "host/cell_width.h"

#include <gtest/gtest.h>

#include <clocale>

namespace quelb {
namespace {

TEST(CellWidth, AsTheLinuxCLibraryCountsThem) {
  // Linux answers from the locale's tables, which the console sets to the user's UTF-8 locale;
  // Windows from its own ranges, whatever the locale.
  std::setlocale(LC_CTYPE, "C.UTF-8");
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
  std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace quelb
