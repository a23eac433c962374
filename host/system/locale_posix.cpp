// The locale's character set, looked up in a locale object of its own that is freed at once.
#include "host/system/locale_posix.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <string_view>

#include "host/system/locale.h"

namespace quelb {
namespace {

// The value of the first entry NAME=VALUE of `environment`, or nullptr. The entries are read
// no further than the name, so that a run without a locale costs next to nothing.
const char* ValueOf(const char* const* environment, std::string_view name) {
  for (const char* const* entry = environment; entry != nullptr && *entry != nullptr; ++entry) {
    const char* text = *entry;
    size_t at = 0;
    while (at < name.size() && text[at] == name[at]) ++at;
    if (at == name.size() && text[at] == '=') return text + at + 1;
  }
  return nullptr;
}

// The locale that setlocale(LC_CTYPE, "") would take from `environment`.
const char* CharacterTypeLocale(const char* const* environment) {
  for (const std::string_view name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = ValueOf(environment, name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

}  // namespace

Encoding LocaleEncodingIn(const char* const* environment) {
  const char* name = CharacterTypeLocale(environment);
  // The C locale is ASCII: a run without a locale loads none.
  if (std::string_view(name) == "C" || std::string_view(name) == "POSIX") {
    return Encoding::kSingleByte;
  }
  const locale_t locale = newlocale(LC_CTYPE_MASK, name, nullptr);
  if (locale == nullptr) return Encoding::kSingleByte;
  const bool utf8 = std::string_view(nl_langinfo_l(CODESET, locale)) == "UTF-8";
  freelocale(locale);
  return utf8 ? Encoding::kUtf8 : Encoding::kSingleByte;
}

Encoding LocaleEncoding() { return LocaleEncodingIn(environ); }

}  // namespace quelb
