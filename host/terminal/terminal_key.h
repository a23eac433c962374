// The bytes of one key press as a terminal sends them: a character of the locale's encoding,
// or an escape sequence told by its syntax, so that the key prompt reads one key and leaves
// every byte after it, a paste or keys typed ahead, to whatever reads the terminal next.
#pragma once

#include <string_view>

#include "util/utf8.h"

namespace quelb {

// kWholeBeforeLast: the bytes before the last one are the key, and the last begins the next.
enum class KeyBytes { kWhole, kMore, kWholeBeforeLast };

// Whether `bytes`, the start of what the terminal sent, already hold one whole key. A key is
// a character: one byte in a single-byte locale; in a UTF-8 locale a lead byte and its
// continuation bytes, or a byte that begins no character; a lead byte that a byte other than
// a continuation follows is a key of its own. Or ESC [ with parameter and intermediate bytes
// up to a final byte (the Linux console's ESC [ [ and one letter for F1 to F5 too), where a
// byte that breaks the sequence ends it; ESC O and one byte; or ESC and a character (Alt and
// a key). ESC alone needs more, and is a key by itself when nothing follows at once.
KeyBytes KeyBytesOf(std::string_view bytes, Encoding encoding);

}  // namespace quelb
