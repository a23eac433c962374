// The user's locale, asked once at start-up: how it reads the bytes above 0x7F. The answer is
// handed on as a value, to the console and the preview, so that nothing placed later reads the
// process's locale.
#pragma once

#include "util/utf8.h"

namespace quelb {

// UTF-8 or one byte a glyph. On Linux the locale that LC_ALL, LC_CTYPE or LANG names, looked up
// without setting the process's locale; on Windows UTF-8, as the program reads its command line
// and writes the console in UTF-16 whatever the code page.
Encoding LocaleEncoding();

}  // namespace quelb
