// The decoder's answer for each shape of sequence, at the edges of every length.
#include "util/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace quelb {
namespace {

TEST(DecodeUtf8, TellsEachSequenceByItsBytes) {
  struct Case {
    const char* name;
    // A std::string and not a char pointer, so that the NUL case keeps its one byte instead of
    // ending at it.
    std::string bytes;
    Utf8Kind kind;
    char32_t code;
    size_t length;
  };
  // The limits are tried from both sides: E0 9F BF adds up to 0x7FF, below the 0x800 a three-byte
  // form must reach, and F4 90 80 80 to 0x110000, just past the last code. The decoder compares
  // the code with these limits after it has read the whole sequence, so E0 80 counts as cut short
  // and not as overlong.
  const Case cases[] = {
      {"an ASCII byte", "A", Utf8Kind::kCharacter, 'A', 1},
      {"NUL", std::string(1, '\0'), Utf8Kind::kCharacter, 0, 1},
      {"DEL", "\x7f", Utf8Kind::kCharacter, 0x7F, 1},
      {"the smallest two-byte code", "\xc2\x80", Utf8Kind::kCharacter, 0x80, 2},
      {"the largest two-byte code", "\xdf\xbf", Utf8Kind::kCharacter, 0x7FF, 2},
      {"the smallest three-byte code", "\xe0\xa0\x80", Utf8Kind::kCharacter, 0x800, 3},
      {"the euro sign", "\xe2\x82\xac", Utf8Kind::kCharacter, 0x20AC, 3},
      {"the code before the surrogates", "\xed\x9f\xbf", Utf8Kind::kCharacter, 0xD7FF, 3},
      {"the code after the surrogates", "\xee\x80\x80", Utf8Kind::kCharacter, 0xE000, 3},
      {"the smallest four-byte code", "\xf0\x90\x80\x80", Utf8Kind::kCharacter, 0x10000, 4},
      {"the largest code", "\xf4\x8f\xbf\xbf", Utf8Kind::kCharacter, 0x10FFFF, 4},
      {"only the first sequence is read", "\xc3\xa9x", Utf8Kind::kCharacter, 0xE9, 2},
      {"the first surrogate", "\xed\xa0\x80", Utf8Kind::kSurrogate, 0xD800, 3},
      {"the last surrogate", "\xed\xbf\xbf", Utf8Kind::kSurrogate, 0xDFFF, 3},
      {"an empty text", "", Utf8Kind::kCutShort, 0, 0},
      {"a two-byte lead alone", "\xc3", Utf8Kind::kCutShort, 0, 1},
      {"a three-byte sequence cut after two", "\xe2\x82", Utf8Kind::kCutShort, 0, 1},
      {"a four-byte sequence cut after three", "\xf0\x9f\x98", Utf8Kind::kCutShort, 0, 1},
      {"an overlong form cut short", "\xe0\x80", Utf8Kind::kCutShort, 0, 1},
      {"a continuation byte", "\x80", Utf8Kind::kInvalid, 0, 1},
      {"the overlong lead 0xC0", "\xc0\x80", Utf8Kind::kInvalid, 0, 1},
      {"the overlong lead 0xC1", "\xc1\xbf", Utf8Kind::kInvalid, 0, 1},
      {"an overlong three-byte form", "\xe0\x9f\xbf", Utf8Kind::kInvalid, 0, 1},
      {"an overlong four-byte form", "\xf0\x8f\xbf\xbf", Utf8Kind::kInvalid, 0, 1},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", Utf8Kind::kInvalid, 0, 1},
      {"the lead 0xF5", "\xf5\x80\x80\x80", Utf8Kind::kInvalid, 0, 1},
      {"a lone 0xF5: it leads nothing", "\xf5", Utf8Kind::kInvalid, 0, 1},
      {"the byte 0xFF", "\xff", Utf8Kind::kInvalid, 0, 1},
      {"an ASCII byte after a lead", "\xe2x", Utf8Kind::kInvalid, 0, 1},
      {"a lead after a lead", "\xc3\xc3\xa9", Utf8Kind::kInvalid, 0, 1},
      {"a byte that breaks the last place", "\xf0\x9f\x98\x20", Utf8Kind::kInvalid, 0, 1},
  };
  for (const Case& c : cases) {
    const Utf8Sequence sequence = DecodeUtf8(c.bytes);
    EXPECT_EQ(sequence.kind, c.kind) << c.name;
    // Code is 0 whenever no code was decoded, which the NUL case shares; kind tells the two apart.
    EXPECT_EQ(sequence.code, c.code) << c.name;
    EXPECT_EQ(sequence.length, c.length) << c.name;
  }
}

// The test encodes each code itself, by plain shifts and masks, so the decoder is compared with a
// separate piece of arithmetic over the whole range, surrogates included.
TEST(DecodeUtf8, EveryCodeReadBackFromItsBytes) {
  for (char32_t code = 0; code <= 0x10FFFF; ++code) {
    std::string bytes;
    if (code < 0x80) {
      // The braces make a list of one character, so code 0 gives a string of one NUL byte and not
      // an empty one.
      bytes = {static_cast<char>(code)};
    } else if (code < 0x800) {
      // The lead takes the bits above the low six: 0xE9 gives 0xC0 | 3 = C3 and 0x80 | 0x29 = A9.
      bytes = {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
    } else if (code < 0x10000) {
      // Surrogates take this branch too: 0xD800 becomes ED A0 80.
      bytes = {static_cast<char>(0xE0 | (code >> 12)),
               static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
               static_cast<char>(0x80 | (code & 0x3F))};
    } else {
      // The lead holds the bits from 18 up, at most 4 for 0x10FFFF, so it runs from F0 to F4.
      bytes = {
          static_cast<char>(0xF0 | (code >> 18)), static_cast<char>(0x80 | ((code >> 12) & 0x3F)),
          static_cast<char>(0x80 | ((code >> 6) & 0x3F)), static_cast<char>(0x80 | (code & 0x3F))};
    }
    const Utf8Sequence sequence = DecodeUtf8(bytes);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // The cast prints the code as a number; from C++20 on, a char32_t cannot be written to a
    // narrow stream.
    ASSERT_EQ(sequence.kind, surrogate ? Utf8Kind::kSurrogate : Utf8Kind::kCharacter)
        << static_cast<unsigned>(code);
    ASSERT_EQ(sequence.code, code);
    // The length must equal the bytes built above, so a reader that advances by it lands just past
    // the sequence.
    ASSERT_EQ(sequence.length, bytes.size());
  }
}

}  // namespace
}  // namespace quelb
