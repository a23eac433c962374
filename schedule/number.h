// The number reading of the day-of-month field of the monthly form, with every rule of the
// numbers the field may hold, so that odd fields such as "1E" or "&7" read as they always have.
#pragma once

#include <optional>
#include <string_view>

namespace quelb {

// Reads a number the way the day-of-month field is read: blanks, tabs and line feeds
// skipped, a sign, digits with one point, an exponent after E or D, "&" with octal digits,
// and a type suffix %, &, ! or #. None when a % or & suffix follows no digit: a type mismatch.
std::optional<double> ReadNumber(std::string_view text);

}  // namespace quelb
