// The Windows words: cmd.exe through COMSPEC, a batch file, and the manual as text in the
// program's own folder, as the zip unpacks it.
#include "app/system_words.h"

namespace quelb {

extern const SystemWords kSystemWords = {"%COMSPEC% /C", "backup.bat",
                                         "quelb.txt, beside quelb.exe"};

}  // namespace quelb
