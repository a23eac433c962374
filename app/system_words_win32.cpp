// The Windows words: cmd.exe through COMSPEC, a batch file, and the manual as text in the
// program's own folder, as the zip unpacks it.
#include "app/system_words.h"

namespace quelb::system_words {

extern const std::string_view kInterpreter = "%COMSPEC% /C";
extern const std::string_view kScript = "backup.bat";
extern const std::string_view kManual = "quelb.txt, beside quelb.exe";

}  // namespace quelb::system_words
