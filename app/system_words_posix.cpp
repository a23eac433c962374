// The Linux words: a shell script, and the manual page. Text is quoted C style, and a quiet run
// shows every byte beyond ASCII escaped, since only the locale could tell how it reads.
#include "app/system_words.h"

namespace quelb {

extern const SystemWords kSystemWords = {"the shell", "backup.sh", "man quelb", EscapeNotation::kC,
                                         Repertoire::kAsciiOnly};

}  // namespace quelb
