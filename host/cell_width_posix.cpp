// The cells of a character from the C library's tables, for the UTF-8 locale the console has
// set by the time a text holds such a character.
#include <cwchar>

#include "host/cell_width.h"

namespace quelb {

int CellWidth(char32_t character) { return wcwidth(static_cast<wchar_t>(character)); }

}  // namespace quelb
