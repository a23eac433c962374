// The Linux words: a shell script, and the manual page.
#include "app/system_words.h"

namespace quelb::system_words {

extern const std::string_view kInterpreter = "the shell";
extern const std::string_view kScript = "backup.sh";
extern const std::string_view kManual = "man quelb";

}  // namespace quelb::system_words
