// The environment's entries looked up by name.
#include "host/system/environment_posix.h"

#include <cstddef>

namespace quelb {

const char* EnvironmentValue(const char* const* environment, std::string_view name) {
  for (const char* const* entry = environment; entry != nullptr && *entry != nullptr; ++entry) {
    const char* text = *entry;
    size_t at = 0;
    while (at < name.size() && text[at] == name[at]) ++at;  // a shorter entry ends in its NUL
    if (at == name.size() && text[at] == '=') return text + at + 1;
  }
  return nullptr;
}

}  // namespace quelb
