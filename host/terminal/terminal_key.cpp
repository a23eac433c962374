// One key's bytes told by their syntax: ECMA-48's control sequences, and the characters of
// the locale's character set.
#include "host/terminal/terminal_key.h"

#include <cstddef>
#include <optional>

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

KeyBytes Character(std::string_view bytes, const CharacterSet& characters) {
  switch (characters.Of(bytes)) {
    case CharacterBytes::kCutShort:
      return KeyBytes::kMore;
    case CharacterBytes::kWholeBeforeLast:
      return KeyBytes::kWholeBeforeLast;
    case CharacterBytes::kWhole:
      break;
  }
  return KeyBytes::kWhole;
}

// ESC [ ... or ESC O and one byte, from the ESC at the start of `bytes`, two bytes or more;
// none when the byte after the ESC begins neither.
std::optional<KeyBytes> EscapeSequence(std::string_view bytes) {
  if (bytes[1] == '[') return ControlSequence(bytes);
  if (bytes[1] == 'O') return bytes.size() >= 3 ? KeyBytes::kWhole : KeyBytes::kMore;
  return std::nullopt;
}

// ESC ESC: Alt sent as ESC before a key's own escape sequence, or else Alt and ESC.
KeyBytes AltAndEscape(std::string_view bytes) {
  if (bytes.size() == 2) return KeyBytes::kMore;
  return EscapeSequence(bytes.substr(1)).value_or(KeyBytes::kWholeBeforeLast);
}

}  // namespace

KeyBytes KeyBytesOf(std::string_view bytes, const CharacterSet& characters) {
  if (bytes.empty()) return KeyBytes::kMore;
  if (bytes[0] != kEscape) return Character(bytes, characters);
  if (bytes.size() == 1) return KeyBytes::kMore;
  if (bytes[1] == kEscape) return AltAndEscape(bytes);
  if (const std::optional<KeyBytes> sequence = EscapeSequence(bytes)) return *sequence;
  return Character(bytes.substr(1), characters);
}

}  // namespace quelb
