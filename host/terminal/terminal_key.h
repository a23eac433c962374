// The bytes of one key press as a terminal sends them: a byte, a UTF-8 character, or an escape
// sequence told by its syntax, so that the key prompt reads one key and leaves every byte
// after it, a paste or keys typed ahead, to whatever reads the terminal next.
#pragma once

#include <string_view>

namespace quelb {

enum class KeyBytes { kWhole, kMore };

// Whether `bytes`, the start of what the terminal sent, already hold one whole key. A key is
// one byte; a UTF-8 character (a lead byte and its continuation bytes); ESC [ with parameter
// and intermediate bytes up to a final byte (the Linux console's ESC [ [ and one letter for
// F1 to F5 too); ESC O and one byte; or ESC and one other byte. ESC alone needs more, and is a
// key by itself when nothing follows at once. A byte that breaks a sequence ends the key.
KeyBytes KeyBytesOf(std::string_view bytes);

}  // namespace quelb
