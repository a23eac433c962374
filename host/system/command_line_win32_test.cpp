// The Windows command line cut after the program's name, and its text turned into the UTF-8
// the schedule reads and back into the UTF-16 the interpreter gets.
#include "host/system/command_line_win32.h"

#include <gtest/gtest.h>

#include <string>

#include "host/system/wide_text_win32.h"

namespace quelb {
namespace {

// Checks the way of a command from the system's line to UTF-8 and back. The first test cuts the
// line after the program's name; the others convert text, first against known bytes, then there
// and back, and last from bytes that are not valid UTF-8. Unpaired surrogates must survive the
// round trip, while broken bytes turn into U+FFFD.
TEST(TailAfterProgramName, TheRestOfTheLineExactlyAsTyped) {
  struct Case {
    const char* name;
    const wchar_t* line;
    const wchar_t* tail;
  };
  // Only a blank or tab outside quotes ends the name, not a closing quote: in "quelb.exe"MON x the
  // name runs on through MON, which leaves x.
  const Case cases[] = {
      {"a bare name", L"quelb.exe MON backup", L"MON backup"},
      {"a quoted name", L"\"C:\\Program Files\\quelb.exe\" MON x", L"MON x"},
      {"a blank inside the quoted name does not end it", L"\"a b\"   c", L"c"},
      {"quotes inside the name", L"C:\\\"Program Files\"\\quelb.exe MON", L"MON"},
      {"a quoted name runs on to the blank", L"\"quelb.exe\"MON x", L"x"},
      {"only blanks are skipped after the name", L"quelb \t  \t MON", L"\t  \t MON"},
      {"a tab ends a bare name and stays", L"quelb.exe\tMON echo x", L"\tMON echo x"},
      {"a blank then a tab", L"quelb.exe \tMON echo x", L"\tMON echo x"},
      {"a tab after a quoted name", L"\"C:\\a b\\quelb.exe\"\tMON", L"\tMON"},
      {"quotes in the tail are ordinary characters", L"q MON echo \"a  b\" \\\"c\\\"",
       L"MON echo \"a  b\" \\\"c\\\""},
      {"the shell's characters stay", L"q MON echo 100% ^& a|b <c >d",
       L"MON echo 100% ^& a|b <c >d"},
      {"blanks at the end stay", L"q MON  ", L"MON  "},
      {"an unclosed quote takes the whole line", L"\"quelb.exe MON", L""},
      {"the name alone", L"quelb.exe", L""},
      {"the name and blanks", L"quelb.exe   ", L""},
      {"an empty line", L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(TailAfterProgramName(c.line), c.tail) << c.name;
}

TEST(Utf8FromUtf16, EachCodeInItsUtf8Bytes) {
  EXPECT_EQ(Utf8FromUtf16(L"MON x"), "MON x");
  EXPECT_EQ(Utf8FromUtf16(L"\u00e9\u263a\u20ac"), "\xc3\xa9\xe2\x98\xba\xe2\x82\xac");
  // The pair joins into one code before it is encoded: 0x10000 + (0x3D << 10) + 0x200 is U+1F600,
  // four bytes.
  EXPECT_EQ(Utf8FromUtf16(L"\xd83d\xde00"), "\xf0\x9f\x98\x80") << "a surrogate pair";
  // The explicit length keeps the text going past its NUL; built from the bare literal it would
  // end after a.
  EXPECT_EQ(Utf8FromUtf16(std::wstring(L"a\0b", 3)), std::string("a\0b", 3));
  // D800 is encoded by itself as ED A0 80, and the x after it is not swallowed as a trail.
  EXPECT_EQ(Utf8FromUtf16(L"\xd800x"), "\xed\xa0\x80x") << "a lead without its trail";
  EXPECT_EQ(Utf8FromUtf16(L"x\xdc01"), "x\xed\xb0\x81") << "a trail alone";
}

TEST(Utf16FromUtf8, GivesBackWhatUtf8FromUtf16Made) {
  // Lone, reversed and final surrogates stand beside true pairs, and the last text holds the codes
  // where the UTF-8 length changes, such as 0x7F and 0x80.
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
  // A failed decode consumes one byte, so each bad byte gives its own U+FFFD: E2 98 at the end
  // fails at E2, then again at 98, which makes two.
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

}  // namespace
}  // namespace quelb
