// The Windows words: cmd.exe through COMSPEC, a batch file, and the manual as text in the
// program's own folder, as the zip unpacks it. A path's backslashes read as typed, and text is
// UTF-8 whatever the locale, written to the console in UTF-16.
#include "app/system_words.h"

namespace quelb {

extern const SystemWords kSystemWords = {"%COMSPEC% /C", "backup.bat",
                                         "quelb.txt, beside quelb.exe", EscapeNotation::kCodePoint,
                                         Repertoire::kUtf8};

}  // namespace quelb
