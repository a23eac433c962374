// How many cells a character takes on the display, the same on both systems: looked up in
// ranges generated from the Linux C library's tables, so that no locale of the process is read
// and both programs place every glyph alike.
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

// The cells `character` takes, as wcwidth counts them in a UTF-8 locale: 1 or 2 for a
// character with a glyph, 0 for one that joins the glyph before it, -1 for a control character
// or a code no character has.
int CellWidth(char32_t character);

}  // namespace quelb
