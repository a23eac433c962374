// The bytes of one key press as a terminal sends them: a character of the locale's encoding,
// or an escape sequence told by its syntax, so that the key prompt reads one key and leaves
// every byte after it, a paste or keys typed ahead, to whatever reads the terminal next.
#pragma once

#include <string_view>

#include "host/system/locale_posix.h"

namespace quelb {

// kWholeBeforeLast: the bytes before the last one are the key, and the last begins the next.
enum class KeyBytes { kWhole, kMore, kWholeBeforeLast };

// Whether `bytes`, the start of what the terminal sent, already hold one whole key. A key is
// a character, told by `characters`: the locale's character set, whose rule says where a
// character ends and when a byte begins the next one instead. Or ESC [ with parameter and
// intermediate bytes up to a final byte (the Linux console's ESC [ [ and one letter for F1 to
// F5 too), where a byte that breaks the sequence ends it; ESC O and one byte; ESC and a
// character (Alt and a key); or ESC before such an escape sequence (Alt and an arrow or a
// function key, from a terminal that sends Alt as ESC), where ESC ESC and any other byte are
// Alt and ESC and the start of the next key. ESC alone and ESC ESC need more, and are a key by
// themselves when nothing follows at once.
KeyBytes KeyBytesOf(std::string_view bytes, const CharacterSet& characters);

}  // namespace quelb
