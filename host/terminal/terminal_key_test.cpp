// One key's bytes: every prefix of a key needs more, the whole key is whole, and a byte that
// breaks a sequence ends it.
#include "host/terminal/terminal_key.h"

#include <gtest/gtest.h>

#include <string>

namespace quelb {
namespace {

TEST(KeyBytes, EachKeyIsWholeAtItsLastByteAndNotBefore) {
  struct Case {
    const char* name;
    std::string key;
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
      {"Alt and ESC", "\033\033"},
  };
  for (const Case& c : cases) {
    for (size_t size = 0; size < c.key.size(); ++size) {
      EXPECT_EQ(KeyBytesOf(c.key.substr(0, size)), KeyBytes::kMore) << c.name << ", " << size;
    }
    EXPECT_EQ(KeyBytesOf(c.key), KeyBytes::kWhole) << c.name;
  }
}

TEST(KeyBytes, AByteThatBreaksASequenceEndsTheKey) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"a control byte inside a control sequence", "\033[1\r"},
      {"a high byte inside a control sequence", "\033[1\xc3"},
      {"ESC inside a control sequence", "\033[1\033"},
      {"an ASCII byte after a lead byte", "\xe2x"},
      {"a lead byte after a lead byte", "\xc3\xc3"},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyBytesOf(c.bytes), KeyBytes::kWhole) << c.name;
}

}  // namespace
}  // namespace quelb
