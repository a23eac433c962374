// The Linux words: a shell script, and the manual page.
#include "app/system_words.h"

namespace quelb {

extern const SystemWords kSystemWords = {"the shell", "backup.sh", "man quelb"};

}  // namespace quelb
