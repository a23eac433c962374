// One key's bytes: every prefix of a key needs more, the whole key is whole, a byte that
// breaks a control sequence ends it, and a byte that does not continue a character is the
// start of the next key.
#include "host/terminal/terminal_key.h"

#include <gtest/gtest.h>

#include <string>

namespace quelb {
namespace {

// The C locale: one byte a character, nothing looked up.
const char* const kCLocale[] = {"LC_ALL=C", nullptr};

// A character set of two bytes a character for the bytes 0x81 to 0xFE, each followed by one of
// 0x40 to 0xFE, as BIG5 and Shift_JIS have them: what the key makes of a character set's rule.
class TwoByteSet final : public CharacterSet {
 public:
  [[nodiscard]] CharacterBytes Of(std::string_view bytes) const override {
    if (bytes.empty()) return CharacterBytes::kCutShort;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x81 || lead == 0xFF) return CharacterBytes::kWhole;
    if (bytes.size() == 1) return CharacterBytes::kCutShort;
    return static_cast<unsigned char>(bytes[1]) >= 0x40 ? CharacterBytes::kWhole
                                                        : CharacterBytes::kWholeBeforeLast;
  }
};

TEST(KeyBytes, EachKeyIsWholeAtItsLastByteAndNotBefore) {
  const LocaleCharacters singleBytes(kCLocale);
  const TwoByteSet twoBytes;
  struct Case {
    const char* name;
    std::string key;
    const CharacterSet* characters = &Utf8Characters();
  };
  const Case cases[] = {
      {"a letter", "x"},
      {"a control byte", "\x03"},
      {"DEL", "\x7f"},
      {"a stray continuation byte", "\x80"},
      {"a byte no UTF-8 character begins with", "\xff"},
      {"a two-byte character", "\xc3\xa9"},
      {"a three-byte character", "\xe2\x82\xac"},
      {"a four-byte character", "\xf0\x9f\x98\x80"},
      {"a sequence of a character's shape that is none (an overlong form)", "\xe0\x80\x80"},
      {"an arrow", "\033[A"},
      {"an arrow with a modifier", "\033[1;5A"},
      {"a key of the position answer's shape", "\033[1;2R"},
      {"a function key by number", "\033[15~"},
      {"with an intermediate byte", "\033[1 q"},
      {"a private parameter", "\033[?25h"},
      {"the Linux console's F1", "\033[[A"},
      {"SS3: F1", "\033OP"},
      {"SS3 and a byte that is no final byte", "\033O\x01"},
      {"Alt and a letter", "\033x"},
      {"Alt and a UTF-8 character", "\033\xe2\x82\xac"},
      {"Alt sent as ESC before an arrow", "\033\033[A"},
      {"Alt sent as ESC before an arrow with a modifier", "\033\033[1;5A"},
      {"Alt sent as ESC before the Linux console's F1", "\033\033[[A"},
      {"Alt sent as ESC before SS3 F1", "\033\033OP"},
      {"a Latin-1 letter", "\xe9", &singleBytes},
      {"a Latin-1 byte that would lead a UTF-8 character", "\xc3", &singleBytes},
      {"Alt and a Latin-1 letter", "\033\xe9", &singleBytes},
      {"a two-byte character of another set", "\x83\x5c", &twoBytes},
      {"Alt and a two-byte character of another set", "\033\xb3\x5c", &twoBytes},
  };
  for (const Case& c : cases) {
    for (size_t size = 0; size < c.key.size(); ++size) {
      EXPECT_EQ(KeyBytesOf(c.key.substr(0, size), *c.characters), KeyBytes::kMore)
          << c.name << ", " << size;
    }
    EXPECT_EQ(KeyBytesOf(c.key, *c.characters), KeyBytes::kWhole) << c.name;
  }
}

TEST(KeyBytes, AByteThatBreaksAKeyEndsItWithOrBeforeThatByte) {
  const TwoByteSet twoBytes;
  struct Case {
    const char* name;
    std::string bytes;
    KeyBytes expected;
    const CharacterSet* characters = &Utf8Characters();
  };
  const Case cases[] = {
      // A control sequence ends with the byte that breaks it.
      {"a control byte inside a control sequence", "\033[1\r", KeyBytes::kWhole},
      {"a high byte inside a control sequence", "\033[1\xc3", KeyBytes::kWhole},
      {"ESC inside a control sequence", "\033[1\033", KeyBytes::kWhole},
      {"a control byte inside one after Alt's ESC", "\033\033[1\r", KeyBytes::kWhole},
      // A character ends before it: that byte is the next key's.
      {"an ASCII byte after a lead byte", "\xe2x", KeyBytes::kWholeBeforeLast},
      {"an ASCII byte inside a character", "\xe2\x82x", KeyBytes::kWholeBeforeLast},
      {"a lead byte after a lead byte", "\xc3\xc3", KeyBytes::kWholeBeforeLast},
      {"ESC after a lead byte", "\xc3\033", KeyBytes::kWholeBeforeLast},
      {"Alt and a lead byte, then a letter", "\033\xc3x", KeyBytes::kWholeBeforeLast},
      {"a lead byte of another set, then Enter", "\x83\r", KeyBytes::kWholeBeforeLast, &twoBytes},
      // Alt and ESC are one key, and a byte that begins no escape sequence the next one.
      {"Alt and ESC, then a letter", "\033\033x", KeyBytes::kWholeBeforeLast},
      {"Alt and ESC, then ESC", "\033\033\033", KeyBytes::kWholeBeforeLast},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyBytesOf(c.bytes, *c.characters), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace quelb
