// The Linux side of the locale: the locale an environment names, its character set, and that
// set's rules for telling one character from its first bytes, read without setting the
// process's locale, so that nothing else the program calls reads text differently for it.
#pragma once

#include <clocale>
#include <string_view>

#include "util/utf8.h"

namespace quelb {

// What the bytes at the start of a text are as one character: whole; cut short, with more of
// its bytes to come; or whole before the last byte, which does not continue the character and
// begins the next one.
enum class CharacterBytes { kWhole, kCutShort, kWholeBeforeLast };

// A character set's rule for telling one character from its first bytes, as a terminal sends
// them: asked again with each byte that comes, until it is not cut short.
// A set is never destroyed through this base: the destructor is not virtual, so that the
// program's own set needs no destructor at all and costs a run no exit handler.
class CharacterSet {
 public:
  constexpr CharacterSet() = default;
  CharacterSet(const CharacterSet&) = delete;
  CharacterSet& operator=(const CharacterSet&) = delete;

  [[nodiscard]] virtual CharacterBytes Of(std::string_view bytes) const = 0;

 protected:
  ~CharacterSet() = default;
};

// UTF-8 by the program's own decoder, as the console reads it: a lead byte and its continuation
// bytes are one character, a byte that begins none is a character of its own, and a sequence
// of a character's shape that is none (an overlong form) is whole as it is. Looks nothing up
// and allocates nothing.
const CharacterSet& Utf8Characters();

// The locale that an environment names, looked up once and held: how the console reads its
// bytes above 0x7F, and how a key's characters are told. UTF-8 by the program's own decoder;
// the C locale and a locale that is not installed one byte a character; any other character
// set (Latin-1, EUC-JP, Shift_JIS, BIG5, GB18030, ...) by the C library's multibyte rules for
// it, mbrtowc in the locale held.
class LocaleCharacters final : public CharacterSet {
 public:
  // The first of LC_ALL, LC_CTYPE and LANG that is set and not empty names the locale, as for
  // setlocale(LC_CTYPE, ""). Allocates.
  explicit LocaleCharacters(const char* const* environment);
  LocaleCharacters(const LocaleCharacters&) = delete;
  LocaleCharacters& operator=(const LocaleCharacters&) = delete;
  ~LocaleCharacters();

  // How the locale reads the bytes above 0x7F: UTF-8 when its character set is; one byte a
  // glyph in the C locale, in any other character set, and for a locale that is not installed.
  [[nodiscard]] Encoding encoding() const { return encoding_; }
  // Allocates nothing: the C library's conversion for the set is loaded as the locale is.
  [[nodiscard]] CharacterBytes Of(std::string_view bytes) const override;

 private:
  Encoding encoding_ = Encoding::kSingleByte;
  locale_t locale_ = nullptr;  // held for a character set other than UTF-8
};

// The user's locale, the one the process's environment names: looked up at the first call and
// held for the rest of the process, never freed, so that the console's encoding and the key
// prompt's characters are asked of it once. Allocates at its first call.
const LocaleCharacters& UserLocale();

}  // namespace quelb
