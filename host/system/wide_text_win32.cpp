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

void AppendUtf16(std::wstring& out, char32_t code) {
  if (code < 0x10000) {
    out += static_cast<wchar_t>(code);
    return;
  }
  code -= 0x10000;
  out += static_cast<wchar_t>(0xD800 + (code >> 10));
  out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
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
  for (size_t i = 0; i < text.size();) {
    // A surrogate written as UTF-8 is what Utf8FromUtf16 made of an unpaired one: it goes back
    // as that unit.
    const Utf8Sequence sequence = DecodeUtf8(text.substr(i));
    if (sequence.kind != Utf8Kind::kCharacter && sequence.kind != Utf8Kind::kSurrogate) {
      out += static_cast<wchar_t>(kReplacement);
      ++i;
      continue;
    }
    AppendUtf16(out, sequence.code);
    i += sequence.length;
  }
  return out;
}

}  // namespace quelb
