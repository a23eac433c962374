// The command tail rebuilt from the arguments the shell split it into.
#include <string_view>

#include "host/system/command_line.h"

namespace quelb {

std::string ReadRawTail(std::span<const char* const> arguments) {
  std::string raw;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) raw += ' ';
    raw += arguments[i];
  }
  return raw;
}

std::optional<std::string> RawTailUpTo(std::span<const char* const> arguments, size_t longest) {
  size_t length = 0;
  for (size_t i = 0; i < arguments.size(); ++i) {
    length += (i > 0 ? 1 : 0) + std::string_view(arguments[i]).size();
    if (length > longest) return std::nullopt;
  }
  return ReadRawTail(arguments);
}

}  // namespace quelb
