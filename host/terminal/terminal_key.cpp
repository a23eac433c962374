// One key's bytes told by their syntax: ECMA-48's control sequences and UTF-8's lengths.
#include "host/terminal/terminal_key.h"

#include <cstddef>

#include "util/utf8.h"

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

}  // namespace

KeyBytes KeyBytesOf(std::string_view bytes) {
  if (bytes.empty()) return KeyBytes::kMore;
  // A UTF-8 character needs more only while its bytes so far are a lead and continuations:
  // any other byte ends the key, well-formed or not.
  if (bytes[0] != kEscape) {
    return DecodeUtf8(bytes).kind == Utf8Kind::kCutShort ? KeyBytes::kMore : KeyBytes::kWhole;
  }
  if (bytes.size() == 1) return KeyBytes::kMore;
  if (bytes[1] == '[') return ControlSequence(bytes);
  if (bytes[1] == 'O') return bytes.size() >= 3 ? KeyBytes::kWhole : KeyBytes::kMore;
  return KeyBytes::kWhole;
}

}  // namespace quelb
