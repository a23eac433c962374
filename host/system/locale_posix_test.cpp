// The locale's encoding read from an environment of the test's own: which variable names the
// locale, and what its character set makes of the bytes above 0x7F.
#include "host/system/locale_posix.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace quelb {
namespace {

Encoding EncodingOf(std::vector<const char*> environment) {
  environment.push_back(nullptr);
  return LocaleEncodingIn(environment.data());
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
  EXPECT_EQ(LocaleEncodingIn(nullptr), Encoding::kSingleByte) << "no environment";
}

TEST(LocaleEncoding, LeavesTheProcesssLocaleAsItWas) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  ASSERT_EQ(EncodingOf({"LANG=C.UTF-8"}), Encoding::kUtf8);
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

TEST(LocaleCharacters, AnotherCharacterSetIsToldByTheCLibrarysRules) {
  // An EUC-JP locale of the test's own, in a directory that LOCPATH names.
  std::string dir = (std::filesystem::temp_directory_path() / "quelb-locale-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::string made = dir + "/ja_JP.EUC-JP";
  ASSERT_EQ(std::system(("localedef -i ja_JP -f EUC-JP '" + made + "' >/dev/null 2>&1").c_str()), 0)
      << "localedef and the locale sources: Debian packages libc-bin locales";
  setenv("LOCPATH", dir.c_str(), 1);
  const char* const environment[] = {"LANG=ja_JP.EUC-JP", nullptr};
  const LocaleCharacters characters(environment);
  unsetenv("LOCPATH");
  std::filesystem::remove_all(dir);
  EXPECT_EQ(characters.encoding(), Encoding::kSingleByte) << "shown one byte a glyph";
  struct Case {
    const char* name;
    std::string bytes;
    CharacterBytes expected;
  };
  const Case cases[] = {
      {"ASCII", "a", CharacterBytes::kWhole},
      {"a lead byte", "\xa4", CharacterBytes::kCutShort},
      {"two bytes", "\xa4\xa2", CharacterBytes::kWhole},
      {"three bytes begun", "\x8f\xb0", CharacterBytes::kCutShort},
      {"three bytes", "\x8f\xb0\xa1", CharacterBytes::kWhole},
      {"a lead byte and a letter", "\xa4x", CharacterBytes::kWholeBeforeLast},
      {"a byte that begins no character", "\xff", CharacterBytes::kWhole},
  };
  for (const Case& c : cases) EXPECT_EQ(characters.Of(c.bytes), c.expected) << c.name;
  EXPECT_EQ(uselocale(nullptr), LC_GLOBAL_LOCALE) << "the thread's locale is the process's again";
}

TEST(LocaleCharacters, UTF8AndTheCLocaleNeedNoRulesOfTheCLibrary) {
  const char* const utf8[] = {"LANG=C.UTF-8", nullptr};
  const char* const c[] = {"LANG=C", nullptr};
  const LocaleCharacters utf8Characters(utf8);
  const LocaleCharacters cCharacters(c);
  for (const char* bytes : {"\xc3", "\xc3\xa9", "\xc3x", "\xe0\x80\x80", "\xff"}) {
    EXPECT_EQ(utf8Characters.Of(bytes), Utf8Characters().Of(bytes)) << bytes;
    EXPECT_EQ(cCharacters.Of(bytes), CharacterBytes::kWhole) << bytes << ": one byte a character";
  }
}

}  // namespace
}  // namespace quelb
