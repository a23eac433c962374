// The tail is read from UTF-16 into UTF-8 and the console written in UTF-16: text is UTF-8.
#include "host/system/locale.h"

namespace quelb {

Encoding LocaleEncoding() { return Encoding::kUtf8; }

}  // namespace quelb
