// The lookup in the ranges of code points whose cells are not 1.
#include "host/cell_width_win32.h"

#include <gtest/gtest.h>

namespace quelb {
namespace {

TEST(CellWidthIn, TheRangeThatHoldsTheCodeOrOne) {
  constexpr CellRange kRanges[] = {{0x10, 0x1F, -1}, {0x30, 0x30, 0}, {0x40, 0x4F, 2}};
  struct Case {
    char32_t character;
    int cells;
  };
  const Case cases[] = {{0x0, 1},  {0xF, 1},  {0x10, -1}, {0x1F, -1}, {0x20, 1}, {0x2F, 1},
                        {0x30, 0}, {0x31, 1}, {0x40, 2},  {0x4F, 2},  {0x50, 1}, {0x10FFFF, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(CellWidthIn(kRanges, c.character), c.cells) << std::hex << "U+" << +c.character;
  }
  EXPECT_EQ(CellWidthIn({}, 0x41), 1) << "no ranges";
}

}  // namespace
}  // namespace quelb
