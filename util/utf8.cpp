// The sequence at a text's start, told by its lead byte and checked byte by byte.
#include "util/utf8.h"

namespace quelb {
namespace {

// The length a lead byte announces and the bits of the code it holds; length 0 for a byte
// that starts no sequence.
struct Lead {
  size_t length;
  char32_t bits;
};
Lead LeadOf(unsigned char byte) {
  if (byte < 0x80) return {1, byte};
  if (byte >= 0xC2 && byte <= 0xDF) return {2, byte & 0x1FU};
  if (byte >= 0xE0 && byte <= 0xEF) return {3, byte & 0x0FU};
  if (byte >= 0xF0 && byte <= 0xF4) return {4, byte & 0x07U};
  return {0, 0};
}

// The smallest code of each length, so that an overlong form counts as no sequence.
constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};

bool IsSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

}  // namespace

Utf8Sequence DecodeUtf8(std::string_view text) {
  if (text.empty()) return {Utf8Kind::kCutShort, 0, 0};
  const Lead lead = LeadOf(static_cast<unsigned char>(text[0]));
  if (lead.length == 0) return {Utf8Kind::kInvalid, 0, 1};
  char32_t code = lead.bits;
  for (size_t i = 1; i < lead.length; ++i) {
    if (i == text.size()) return {Utf8Kind::kCutShort, 0, 1};
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0U) != 0x80U) return {Utf8Kind::kInvalid, 0, 1};
    code = (code << 6U) | (next & 0x3FU);
  }
  if (code < kSmallest[lead.length] || code > 0x10FFFF) return {Utf8Kind::kInvalid, 0, 1};
  const Utf8Kind kind = IsSurrogate(code) ? Utf8Kind::kSurrogate : Utf8Kind::kCharacter;
  return {kind, code, lead.length};
}

}  // namespace quelb
