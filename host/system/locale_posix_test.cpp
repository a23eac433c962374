// The locale's encoding read from an environment of the test's own: which variable names the
// locale, and what its character set makes of the bytes above 0x7F.
#include "host/system/locale_posix.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace quelb {
namespace {

// Each test builds LocaleCharacters from a hand-made array of NAME=value strings, so the outcome
// rests on that array and the locales the C library can find, not on the shell that started the
// run. EncodingOf serves the tests that need only the encoding; the last test keeps two objects
// alive and asks both about the same bytes. The UTF-8 expectations need C.UTF-8 to be available,
// since a locale that is not installed reads as single-byte.
Encoding EncodingOf(std::vector<const char*> environment) {
  // The constructor gets a bare pointer with no count, so a null entry has to mark the end; the
  // vector is a copy, which leaves the case's own list unchanged.
  environment.push_back(nullptr);
  return LocaleCharacters(environment.data()).encoding();
}

TEST(LocaleEncoding, TheLocaleThatSetlocaleWouldTake) {
  struct Case {
    const char* name;
    std::vector<const char*> environment;
    Encoding encoding;
  };
  const Case cases[] = {
      {"no locale at all", {"PATH=/bin"}, Encoding::kSingleByte},
      {"a UTF-8 LANG", {"LANG=C.UTF-8"}, Encoding::kUtf8},
      {"the character set spelt as the C library files it", {"LANG=C.utf8"}, Encoding::kUtf8},
      {"a UTF-8 LC_CTYPE", {"LC_CTYPE=C.UTF-8"}, Encoding::kUtf8},
      {"LC_ALL over LANG", {"LC_ALL=C", "LANG=C.UTF-8"}, Encoding::kSingleByte},
      {"LC_ALL over LC_CTYPE", {"LC_CTYPE=C.UTF-8", "LC_ALL=POSIX"}, Encoding::kSingleByte},
      {"LC_CTYPE over LANG", {"LANG=C", "LC_CTYPE=C.UTF-8"}, Encoding::kUtf8},
      {"an empty LC_ALL counts as unset", {"LC_ALL=", "LANG=C.UTF-8"}, Encoding::kUtf8},
      {"the first of two entries", {"LANG=C", "LANG=C.UTF-8"}, Encoding::kSingleByte},
      {"another category", {"LC_MESSAGES=C.UTF-8"}, Encoding::kSingleByte},
      {"a longer name", {"LANGUAGE=C.UTF-8"}, Encoding::kSingleByte},
      {"a locale that is not installed", {"LANG=xx_XX.UTF-8"}, Encoding::kSingleByte},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodingOf(c.environment), c.encoding) << c.name;
  EXPECT_EQ(LocaleCharacters(nullptr).encoding(), Encoding::kSingleByte) << "no environment";
}

TEST(LocaleEncoding, LeavesTheProcesssLocaleAsItWas) {
  // Copied into a string because setlocale returns a pointer to storage that a later call may
  // overwrite.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  // Stops here unless the UTF-8 locale was really found; otherwise the comparison below would pass
  // without such a locale having been loaded.
  ASSERT_EQ(EncodingOf({"LANG=C.UTF-8"}), Encoding::kUtf8);
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

TEST(LocaleCharacters, AUtf8LocaleReadsUtf8AndTheCLocaleOneByteACharacter) {
  const char* const utf8Environment[] = {"LANG=C.UTF-8", nullptr};
  const char* const cEnvironment[] = {"LANG=C", nullptr};
  const LocaleCharacters utf8(utf8Environment);
  const LocaleCharacters c(cEnvironment);
  struct Case {
    const char* name;
    std::string bytes;
    CharacterBytes inUtf8;
  };
  const Case cases[] = {
      {"a lead byte", "\xc3", CharacterBytes::kCutShort},
      {"a character", "\xc3\xa9", CharacterBytes::kWhole},
      {"a lead byte and a letter", "\xc3x", CharacterBytes::kWholeBeforeLast},
      {"an overlong form, of a character's shape", "\xe0\x80\x80", CharacterBytes::kWhole},
      {"a byte that begins no character", "\xff", CharacterBytes::kWhole},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(utf8.Of(each.bytes), each.inUtf8) << each.name;
    // One byte is one character here, so even the two bytes C3 A9 are never cut short or split
    // before the last.
    EXPECT_EQ(c.Of(each.bytes), CharacterBytes::kWhole) << each.name << ", in the C locale";
  }
}

}  // namespace
}  // namespace quelb
