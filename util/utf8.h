// UTF-8 read one sequence at a time, the one decoder of the program: the console's placing
// rules, the quoting of a schedule, a key's length on the terminal and the Windows command
// line all read their bytes through it, each keeping its own rule for what it does not take.
#pragma once

#include <cstddef>
#include <string_view>

namespace quelb {

// How the bytes above 0x7F are read: as UTF-8 in a UTF-8 locale, else one byte a glyph.
enum class Encoding { kSingleByte, kUtf8 };

// What the bytes at the start of a text are.
enum class Utf8Kind {
  kCharacter,  // a well-formed sequence of one character, an ASCII byte included
  kSurrogate,  // the three bytes a code U+D800 to U+DFFF would take: no character, but the
               // form an unpaired UTF-16 surrogate keeps when it is written as UTF-8
  kCutShort,   // a lead byte and only continuation bytes after it, fewer than the lead
               // announces, up to the text's end (or an empty text)
  kInvalid,    // a byte that starts no sequence (a continuation byte, 0xC0, 0xC1, 0xF5 to
               // 0xFF), a lead byte followed by a byte that is no continuation, an overlong
               // form, or a code beyond U+10FFFF
};

struct Utf8Sequence {
  Utf8Kind kind = Utf8Kind::kInvalid;
  char32_t code = 0;  // kCharacter and kSurrogate: the code the bytes encode
  size_t length = 0;  // kCharacter and kSurrogate: the sequence's bytes; otherwise 1 (0 for an
                      // empty text), the byte a reader passes over
};

// The sequence at the start of `text`.
Utf8Sequence DecodeUtf8(std::string_view text);

}  // namespace quelb
