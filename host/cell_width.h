// How many cells a character takes on the display: the one question of the placing rules that
// each system answers from tables of its own.
#pragma once

namespace quelb {

// The cells `character` takes, as wcwidth counts them in a UTF-8 locale: 1 or 2 for a
// character with a glyph, 0 for one that joins the glyph before it, -1 for a control character
// or a code no character has.
int CellWidth(char32_t character);

}  // namespace quelb
