// The user's locale: how it reads the bytes above 0x7F. The console and the preview are handed
// the way to ask (an EncodingQuery) and ask only for a text whose glyphs depend on the answer,
// so that a run that shows none never looks the locale up; nothing reads the process's locale.
#pragma once

#include "util/utf8.h"

namespace quelb {

// UTF-8 or one byte a glyph. On Linux the locale that LC_ALL, LC_CTYPE or LANG names, looked up
// without setting the process's locale; on Windows UTF-8, as the program reads its command line
// and writes the console in UTF-16 whatever the code page.
Encoding LocaleEncoding();

// How a component asks the locale's encoding when a text needs it: LocaleEncoding, or a test's
// own.
using EncodingQuery = Encoding (*)();

}  // namespace quelb
