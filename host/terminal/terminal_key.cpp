// One key's bytes told by their syntax: ECMA-48's control sequences, and the characters of
// the locale's encoding.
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

// One character. In UTF-8 it needs more while its bytes so far are a lead and continuations;
// a byte that is no continuation ends it before that byte, whereas a sequence of the right
// shape that is no character (an overlong form) is whole as it is.
KeyBytes Character(std::string_view bytes, Encoding encoding) {
  if (encoding == Encoding::kSingleByte) return KeyBytes::kWhole;
  const Utf8Kind kind = DecodeUtf8(bytes).kind;
  if (kind == Utf8Kind::kCutShort) return KeyBytes::kMore;
  if (kind != Utf8Kind::kInvalid || bytes.size() == 1) return KeyBytes::kWhole;
  return Within(static_cast<unsigned char>(bytes.back()), 0x80, 0xBF) ? KeyBytes::kWhole
                                                                      : KeyBytes::kWholeBeforeLast;
}

}  // namespace

KeyBytes KeyBytesOf(std::string_view bytes, Encoding encoding) {
  if (bytes.empty()) return KeyBytes::kMore;
  if (bytes[0] != kEscape) return Character(bytes, encoding);
  if (bytes.size() == 1) return KeyBytes::kMore;
  if (bytes[1] == '[') return ControlSequence(bytes);
  if (bytes[1] == 'O') return bytes.size() >= 3 ? KeyBytes::kWhole : KeyBytes::kMore;
  return Character(bytes.substr(1), encoding);
}

}  // namespace quelb
