// The cells of a character on Windows, where the C library has no wcwidth and wchar_t holds no
// code above U+FFFF: looked up in ranges taken from the Linux C library's tables.
#pragma once

#include <cstdint>
#include <span>

namespace quelb {

// Code points `first` to `last` take `cells` cells each.
struct CellRange {
  char32_t first;
  char32_t last;
  std::int8_t cells;
};

// The cells of `character` by `ranges` (in order, not overlapping); 1 outside them.
int CellWidthIn(std::span<const CellRange> ranges, char32_t character);

}  // namespace quelb
