// Text between the system's UTF-16 and the program's bytes. The program reads and cuts its
// command tail as UTF-8; what it hands back to the system (the event command) must come out as
// the UTF-16 it came in as, unpaired surrogates included.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace quelb {

// UTF-16 as UTF-8. An unpaired surrogate is written as the three bytes its code would take,
// so that Utf16FromUtf8 gives it back unchanged.
std::string Utf8FromUtf16(std::wstring_view text);

// The reverse of Utf8FromUtf16. A byte that starts no sequence, or a sequence cut short,
// becomes U+FFFD.
std::wstring Utf16FromUtf8(std::string_view text);

// The start of a text converted as Utf16FromUtf8 converts it, as much as `room` (two units at
// least) holds without cutting a character in two: the units written and the bytes they stand
// for. Allocates nothing, for a text written to the console after the memory ran out.
struct Utf16Part {
  size_t units = 0;
  size_t bytes = 0;
};
Utf16Part Utf16PartFromUtf8(std::string_view text, std::span<wchar_t> room);

}  // namespace quelb
