// The Windows command line cut after the program's name.
#include "host/system/command_line_win32.h"

#include <gtest/gtest.h>

#include <string>

namespace quelb {
namespace {

// Runs whole command lines through TailAfterProgramName and compares what is left after the name,
// covering quotes, blanks, tabs and lines with no tail.
TEST(TailAfterProgramName, TheRestOfTheLineExactlyAsTyped) {
  struct Case {
    const char* name;
    const wchar_t* line;
    const wchar_t* tail;
  };
  // A closing quote alone does not end the name: in "quelb.exe"MON x the letters MON still belong
  // to it, and the tail is x. After the name the skipping stops at the first tab, so later blanks
  // stay too. An unclosed quote leaves no blank outside quotes, so the name takes everything.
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
  // The view is compared with the literal by content, up to the literal's NUL.
  for (const Case& c : cases) EXPECT_EQ(TailAfterProgramName(c.line), c.tail) << c.name;
}

}  // namespace
}  // namespace quelb
