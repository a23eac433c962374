// The command line's text turned into the UTF-8 the schedule reads, and back into the UTF-16
// the interpreter and the console get, whole or a buffer at a time.
#include "host/system/wide_text_win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelb {
namespace {

// Expected bytes and units are spelt out for each direction, and the functions are then held
// against each other: Utf16FromUtf8 must undo Utf8FromUtf16, and Utf16PartFromUtf8 called in a
// loop must add up to what Utf16FromUtf8 gives in one go. The wide literals hold UTF-16 units,
// surrogates written as hex escapes.
TEST(Utf8FromUtf16, EachCodeInItsUtf8Bytes) {
  EXPECT_EQ(Utf8FromUtf16(L"MON x"), "MON x");
  EXPECT_EQ(Utf8FromUtf16(L"\u00e9\u263a\u20ac"), "\xc3\xa9\xe2\x98\xba\xe2\x82\xac");
  // D83D gives 3D << 10 = F400 and DE00 gives 200; with 10000 added that is 1F600, four bytes.
  EXPECT_EQ(Utf8FromUtf16(L"\xd83d\xde00"), "\xf0\x9f\x98\x80") << "a surrogate pair";
  // The length is passed because a bare literal would end at the NUL.
  EXPECT_EQ(Utf8FromUtf16(std::wstring(L"a\0b", 3)), std::string("a\0b", 3));
  EXPECT_EQ(Utf8FromUtf16(L"\xd800x"), "\xed\xa0\x80x") << "a lead without its trail";
  EXPECT_EQ(Utf8FromUtf16(L"x\xdc01"), "x\xed\xb0\x81") << "a trail alone";
}

TEST(Utf16FromUtf8, GivesBackWhatUtf8FromUtf16Made) {
  // The surrogate rows cover the highest pair, a trail ahead of a lead, and a lead as the last
  // unit, where there is no next one to look at. The last row sits on the edges where a code grows
  // from one byte to two (7F, 80) and from two to three (7FF, 800).
  const std::wstring texts[] = {
      L"MON echo \"a  b\" 100% ^&",
      L"\u00e9t\u00e9 \u263a \u20ac \xffff",
      L"\xd83d\xde00\xdbff\xdfff",
      L"\xd800",
      L"\xdfff\xd800",
      L"a\xdc00\xd83d",
      std::wstring(L"\0\x7f\x80\x7ff\x800", 5),
  };
  for (const std::wstring& text : texts) EXPECT_EQ(Utf16FromUtf8(Utf8FromUtf16(text)), text);
}

TEST(Utf16FromUtf8, BytesThatAreNoSequenceBecomeTheReplacementCharacter) {
  struct Case {
    const char* name;
    std::string bytes;
    std::wstring text;
  };
  // A failed sequence uses up one byte only, so E2 98 yields two replacements, and the x after C3
  // survives.
  const Case cases[] = {
      {"a lone continuation byte", "a\x80z", L"a\xfffdz"},
      {"a sequence cut short at the end", "a\xe2\x98", L"a\xfffd\xfffd"},
      {"a sequence cut short by ASCII", "\xc3x", L"\xfffdx"},
      {"an over-long form", "\xc0\xaf", L"\xfffd\xfffd"},
      {"over-long three bytes", "\xe0\x80\xaf", L"\xfffd\xfffd\xfffd"},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", L"\xfffd\xfffd\xfffd\xfffd"},
      {"a byte no sequence starts with", "\xff", L"\xfffd"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf16FromUtf8(c.bytes), c.text) << c.name;
}

// The parts a text is written to the console in, joined, are the text whole; no part ends
// inside a character, however small the room.
TEST(Utf16PartFromUtf8, PartsOfTheRoomJoinToTheWholeText) {
  // The third text is split into two literals because a hex escape takes in every hex digit after
  // it: the b would otherwise join \x80.
  const std::string texts[] = {
      "MON echo x",
      "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80\xf0\x9f\x98\x80",
      "a\xed\xa0\x80"
      "b\xff\xe2\x98",
      std::string(1500, 'x') + "\xf0\x9f\x98\x80",
  };
  for (const std::string& text : texts) {
    // Two units is the least that holds a surrogate pair; with three, a pair can meet a single
    // free unit and has to wait.
    for (const size_t size : {size_t{2}, size_t{3}, size_t{512}}) {
      SCOPED_TRACE(text.substr(0, 20) + " in rooms of " + std::to_string(size));
      std::vector<wchar_t> room(size);
      std::wstring joined;
      std::string_view rest = text;
      while (!rest.empty()) {
        const Utf16Part part = Utf16PartFromUtf8(rest, room);
        // A part that took no bytes would leave the rest as it is and loop forever.
        ASSERT_GT(part.bytes, 0U);
        joined.append(room.data(), part.units);
        rest.remove_prefix(part.bytes);
      }
      EXPECT_EQ(joined, Utf16FromUtf8(text));
    }
  }
}

TEST(Utf16PartFromUtf8, ACharacterThatDoesNotFitIsLeftForTheNextPart) {
  wchar_t room[2];
  // The a leaves one free unit and the pair needs two, so the conversion stops with room[1]
  // unwritten.
  const Utf16Part part = Utf16PartFromUtf8("a\xf0\x9f\x98\x80", room);
  EXPECT_EQ(part.units, 1U);
  EXPECT_EQ(part.bytes, 1U);
  EXPECT_EQ(room[0], L'a');
}

}  // namespace
}  // namespace quelb
