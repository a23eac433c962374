// The key prompt's wait, one routine on each system (key_wait_posix.cpp on the terminal,
// key_wait_win32.cpp on the console), so that the run's endings are written once.
#pragma once

#include <functional>

#include "util/utf8.h"

namespace quelb {

// Waits for one key press on the console of standard input and reads exactly that key, also
// the rest of a key that sends several bytes, and nothing after it: on Linux the terminal's
// bytes are read as characters of the locale's character set (host/terminal/terminal_key.h),
// UTF-8 by the program's own decoder when `encoding` is UTF-8, else by the C library's rules
// for the user's locale (host/system/locale_posix.h, UserLocale), and a byte read that turns
// out to begin the next key is put back into the terminal's input
// with everything typed behind it, where the terminal takes bytes back (else it is lost
// alone). The Windows console hands over whole keys. Keys typed before
// `pauseMilliseconds` are over are thrown away, and none of them is echoed or acts as the
// interrupt or suspend key meanwhile; the console's input mode is put back after. On Linux it
// waits also when standard input was left non-blocking, and after a signal (a stop and its
// continue) has interrupted the wait, `afterSignal` runs before the wait goes on: the point
// where the console, safe from any handler, can set the terminal up again. Allocates nothing
// once the locale is looked up, for the ending of a failed allocation.
void AwaitKey(int pauseMilliseconds, Encoding encoding, const std::function<void()>& afterSignal);

}  // namespace quelb
