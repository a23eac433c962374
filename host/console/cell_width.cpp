// The cells of a character, by a binary search of the generated ranges.
#include "host/console/cell_width.h"

#include <algorithm>

namespace quelb {
namespace {

constexpr CellRange kCellRanges[] = {
#include "host/console/cell_width_ranges.inc"
};

}  // namespace

int CellWidthIn(std::span<const CellRange> ranges, char32_t character) {
  const auto after =
      std::upper_bound(ranges.begin(), ranges.end(), character,
                       [](char32_t code, const CellRange& range) { return code < range.first; });
  if (after == ranges.begin()) return 1;
  const CellRange& range = *(after - 1);
  return character <= range.last ? range.cells : 1;
}

int CellWidth(char32_t character) { return CellWidthIn(kCellRanges, character); }

}  // namespace quelb
