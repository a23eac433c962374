// The locale's character set, looked up in a locale object of its own, and its characters
// told by the program's UTF-8 decoder or by mbrtowc in that object.
#include "host/system/locale_posix.h"

#include <langinfo.h>
#include <unistd.h>

#include <cwchar>
#include <string_view>

#include "host/system/environment_posix.h"
#include "host/system/locale.h"

namespace quelb {
namespace {

// The locale that setlocale(LC_CTYPE, "") would take from `environment`.
const char* CharacterTypeLocale(const char* const* environment) {
  for (const std::string_view name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = EnvironmentValue(environment, name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

class Utf8Set final : public CharacterSet {
 public:
  [[nodiscard]] CharacterBytes Of(std::string_view bytes) const override {
    const Utf8Kind kind = DecodeUtf8(bytes).kind;
    if (kind == Utf8Kind::kCutShort) return CharacterBytes::kCutShort;
    if (kind != Utf8Kind::kInvalid || bytes.size() == 1) return CharacterBytes::kWhole;
    return IsContinuation(bytes.back()) ? CharacterBytes::kWhole : CharacterBytes::kWholeBeforeLast;
  }
};

// One character in `locale` by the C library's multibyte rules. The thread's locale is switched
// for this one call: the process's own stays as it is.
CharacterBytes CharacterIn(locale_t locale, std::string_view bytes) {
  const locale_t previous = uselocale(locale);
  std::mbstate_t state{};
  wchar_t character = 0;
  const size_t length = std::mbrtowc(&character, bytes.data(), bytes.size(), &state);
  uselocale(previous);
  if (length == static_cast<size_t>(-2)) return CharacterBytes::kCutShort;
  // The bytes before the last were cut short, so the last is the one that breaks them.
  if (length == static_cast<size_t>(-1) && bytes.size() > 1) {
    return CharacterBytes::kWholeBeforeLast;
  }
  return CharacterBytes::kWhole;
}

}  // namespace

const CharacterSet& Utf8Characters() {
  static constexpr Utf8Set kUtf8;
  return kUtf8;
}

LocaleCharacters::LocaleCharacters(const char* const* environment) {
  const char* name = CharacterTypeLocale(environment);
  // The C locale is ASCII: a run without a locale loads none.
  if (std::string_view(name) == "C" || std::string_view(name) == "POSIX") return;
  const locale_t locale = newlocale(LC_CTYPE_MASK, name, nullptr);
  if (locale == nullptr) return;
  if (std::string_view(nl_langinfo_l(CODESET, locale)) == "UTF-8") {
    encoding_ = Encoding::kUtf8;
    freelocale(locale);
    return;
  }
  locale_ = locale;
  // The first conversion in a locale loads the C library's converter for its set.
  CharacterIn(locale_, "a");
}

LocaleCharacters::~LocaleCharacters() {
  if (locale_ != nullptr) freelocale(locale_);
}

CharacterBytes LocaleCharacters::Of(std::string_view bytes) const {
  if (encoding_ == Encoding::kUtf8) return Utf8Characters().Of(bytes);
  if (bytes.empty()) return CharacterBytes::kCutShort;
  return locale_ == nullptr ? CharacterBytes::kWhole : CharacterIn(locale_, bytes);
}

const LocaleCharacters& UserLocale() {
  // A pointer and not a static object, which would bring the C++ runtime's guard and exit
  // handlers, and the symbols they bind, into the start-up of every run; the process ends by
  // _Exit and frees nothing.
  static const LocaleCharacters* user = nullptr;
  if (user == nullptr) user = new LocaleCharacters(environ);
  return *user;
}

Encoding LocaleEncoding() { return UserLocale().encoding(); }

}  // namespace quelb
