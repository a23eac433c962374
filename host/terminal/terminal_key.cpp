// One key's bytes told by their syntax: ECMA-48's control sequences and UTF-8's lengths.
#include "host/terminal/terminal_key.h"

#include <cstddef>

namespace quelb {
namespace {

constexpr char kEscape = '\033';

bool Within(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

// ESC [ ...: parameter bytes (0x30-0x3F) and intermediate bytes (0x20-0x2F) up to a final
// byte; any other byte ends the sequence as well.
KeyBytes ControlSequence(std::string_view bytes) {
  if (bytes.size() >= 3 && bytes[2] == '[')
    return bytes.size() >= 4 ? KeyBytes::kWhole : KeyBytes::kMore;
  for (size_t at = 2; at < bytes.size(); ++at) {
    if (!Within(static_cast<unsigned char>(bytes[at]), 0x20, 0x3F)) return KeyBytes::kWhole;
  }
  return KeyBytes::kMore;
}

// The number of continuation bytes a UTF-8 lead byte announces; 0 for any other byte.
size_t ContinuationBytes(unsigned char lead) {
  if (Within(lead, 0xC2, 0xDF)) return 1;
  if (Within(lead, 0xE0, 0xEF)) return 2;
  if (Within(lead, 0xF0, 0xF4)) return 3;
  return 0;
}

KeyBytes Utf8Character(std::string_view bytes, size_t continuations) {
  for (size_t at = 1; at < bytes.size(); ++at) {
    if (!Within(static_cast<unsigned char>(bytes[at]), 0x80, 0xBF)) return KeyBytes::kWhole;
  }
  return bytes.size() > continuations ? KeyBytes::kWhole : KeyBytes::kMore;
}

}  // namespace

KeyBytes KeyBytesOf(std::string_view bytes) {
  if (bytes.empty()) return KeyBytes::kMore;
  if (bytes[0] != kEscape) {
    const size_t continuations = ContinuationBytes(static_cast<unsigned char>(bytes[0]));
    return continuations == 0 ? KeyBytes::kWhole : Utf8Character(bytes, continuations);
  }
  if (bytes.size() == 1) return KeyBytes::kMore;
  if (bytes[1] == '[') return ControlSequence(bytes);
  if (bytes[1] == 'O') return bytes.size() >= 3 ? KeyBytes::kWhole : KeyBytes::kMore;
  return KeyBytes::kWhole;
}

}  // namespace quelb
