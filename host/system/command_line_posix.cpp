// The command tail rebuilt from the arguments the shell split it into.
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

}  // namespace quelb
