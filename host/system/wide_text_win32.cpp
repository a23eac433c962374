// UTF-16 and UTF-8, converted by hand: the system's converters turn unpaired surrogates into
// U+FFFD, and the event command must reach the interpreter as it was typed.
#include "host/system/wide_text_win32.h"

#include "util/utf8.h"

namespace quelb {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsLeadSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsTrailSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendUtf8(std::string& out, char32_t code) {
  auto byte = [&out](char32_t value) { out += static_cast<char>(value); };
  if (code < 0x80) {
    byte(code);
  } else if (code < 0x800) {
    byte(0xC0 | (code >> 6));
    byte(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    byte(0xE0 | (code >> 12));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  } else {
    byte(0xF0 | (code >> 18));
    byte(0x80 | ((code >> 12) & 0x3F));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  }
}

// The UTF-16 units of the sequence at the start of a text, written into `units`: one or two, a
// surrogate written as UTF-8 (what Utf8FromUtf16 made of an unpaired one) going back as that
// unit, and U+FFFD for a byte that starts no sequence; and the bytes they stand for.
struct WideCharacter {
  wchar_t units[2] = {};
  size_t count = 1;
  size_t bytes = 1;
};

WideCharacter WideCharacterAt(std::string_view text) {
  const Utf8Sequence sequence = DecodeUtf8(text);
  WideCharacter wide;
  if (sequence.kind != Utf8Kind::kCharacter && sequence.kind != Utf8Kind::kSurrogate) {
    wide.units[0] = static_cast<wchar_t>(kReplacement);
    return wide;
  }
  wide.bytes = sequence.length;
  if (sequence.code < 0x10000) {
    wide.units[0] = static_cast<wchar_t>(sequence.code);
    return wide;
  }
  const char32_t offset = sequence.code - 0x10000;
  wide.units[0] = static_cast<wchar_t>(0xD800 + (offset >> 10));
  wide.units[1] = static_cast<wchar_t>(0xDC00 + (offset & 0x3FF));
  wide.count = 2;
  return wide;
}

}  // namespace

std::string Utf8FromUtf16(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto unit = static_cast<char32_t>(text[i]);
    if (IsLeadSurrogate(unit) && i + 1 < text.size() &&
        IsTrailSurrogate(static_cast<char32_t>(text[i + 1]))) {
      const auto trail = static_cast<char32_t>(text[++i]);
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (trail - 0xDC00));
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

std::wstring Utf16FromUtf8(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  while (!text.empty()) {
    const WideCharacter wide = WideCharacterAt(text);
    out.append(wide.units, wide.count);
    text.remove_prefix(wide.bytes);
  }
  return out;
}

Utf16Part Utf16PartFromUtf8(std::string_view text, std::span<wchar_t> room) {
  Utf16Part part;
  while (part.bytes < text.size()) {
    const WideCharacter wide = WideCharacterAt(text.substr(part.bytes));
    if (room.size() - part.units < wide.count) break;
    for (size_t i = 0; i < wide.count; ++i) room[part.units++] = wide.units[i];
    part.bytes += wide.bytes;
  }
  return part;
}

}  // namespace quelb
