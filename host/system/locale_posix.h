// The Linux side of the locale: the locale an environment names and its character set, read
// without setting the process's locale, so that nothing else the program calls reads text
// differently for it.
#pragma once

#include "util/utf8.h"

namespace quelb {

// How the locale that `environment` names reads the bytes above 0x7F: the first of LC_ALL,
// LC_CTYPE and LANG that is set and not empty names it, as for setlocale(LC_CTYPE, ""). UTF-8
// when its character set is; one byte a glyph in the C locale, in any other character set, and
// for a locale that is not installed (the C library then keeps the C locale).
Encoding LocaleEncodingIn(const char* const* environment);

}  // namespace quelb
