// How the interpreter is found in the environment block and what command line it is given.
#include "host/launch_win32.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/error_report.h"

namespace quelb {
namespace {

// An environment block of `entries`, each ended by a NUL, the block by one more.
std::wstring Block(std::initializer_list<std::wstring_view> entries) {
  // A wstring keeps embedded NULs, so the whole block fits in one string. With no entries it holds
  // a single NUL, which the search reads as the empty entry that ends the block.
  std::wstring block;
  for (const std::wstring_view entry : entries) {
    block += entry;
    // Appending a view copies only its characters, so each entry's NUL has to be added by hand.
    block += L'\0';
  }
  block += L'\0';
  return block;
}

// The match is exact in case and anchored at the start of an entry, so ComSpec, COMSPEC_ and
// MYCOMSPEC all give no result.
TEST(FindInterpreterPath, TheFirstEntryNamedExactlyComspec) {
  struct Case {
    const char* name;
    std::wstring block;
    // No entry and an entry with an empty value are different results: nullopt for the first, an
    // empty string for the second.
    std::optional<std::wstring> path;
  };
  const Case cases[] = {
      {"no entries", Block({}), std::nullopt},
      {"no COMSPEC entry", Block({L"PATH=C:\\Windows", L"TEMP=C:\\Temp"}), std::nullopt},
      {"another spelling", Block({L"ComSpec=C:\\x.exe", L"comspec=C:\\y.exe"}), std::nullopt},
      {"a longer name", Block({L"COMSPECX=C:\\x.exe", L"COMSPEC_=C:\\y.exe"}), std::nullopt},
      {"the name later in an entry", Block({L"MYCOMSPEC=C:\\x.exe"}), std::nullopt},
      {"one entry", Block({L"A=1", L"COMSPEC=C:\\rec.exe", L"B=2"}), L"C:\\rec.exe"},
      {"only the first of two counts", Block({L"COMSPEC=C:\\a.exe", L"COMSPEC=C:\\b.exe"}),
       L"C:\\a.exe"},
      {"untrimmed", Block({L"COMSPEC= C:\\cmd.exe "}), L" C:\\cmd.exe "},
      {"an empty value", Block({L"COMSPEC="}), L""},
      {"an equals sign in the value", Block({L"COMSPEC=C:\\a=b\\cmd.exe"}), L"C:\\a=b\\cmd.exe"},
      {"Windows' drive entries come first", Block({L"=C:=C:\\work", L"COMSPEC=D:\\c.exe"}),
       L"D:\\c.exe"},
  };
  // Only a pointer is passed, so the search must find the end of the block from its empty entry.
  for (const Case& c : cases) EXPECT_EQ(FindInterpreterPath(c.block.c_str()), c.path) << c.name;
  EXPECT_EQ(FindInterpreterPath(nullptr), std::nullopt);
}

TEST(DefaultInterpreter, CmdInTheSystemDirectory) {
  wchar_t directory[MAX_PATH + 1] = {};
  // GetSystemDirectoryW returns 0 on failure; stopping here keeps the test from comparing against
  // a path built on an empty directory.
  ASSERT_GT(GetSystemDirectoryW(directory, MAX_PATH + 1), 0u);
  EXPECT_EQ(DefaultInterpreter(), std::wstring(directory) + L"\\cmd.exe");
}

TEST(InterpreterCommandLine, ThePathInQuotesThenSlashCAndTheCommandAsTyped) {
  struct Case {
    const wchar_t* command;
    const wchar_t* line;
  };
  // Nothing is escaped or trimmed: the second command's own leading blank follows the one after
  // /C, giving two, and its inner quotes stay as they are. Only the path gets quotes added.
  const Case cases[] = {
      {L"BACKUP", L"\"C:\\cmd.exe\" /C BACKUP"},
      {L" echo \"a  b\" 100% ^& x|y <i >o  ",
       L"\"C:\\cmd.exe\" /C  echo \"a  b\" 100% ^& x|y <i >o  "},
      {L"\u00e9t\u00e9", L"\"C:\\cmd.exe\" /C \u00e9t\u00e9"},
      // An empty command starts the interpreter for the user.
      {L"", L"\"C:\\cmd.exe\""},
  };
  for (const Case& c : cases) EXPECT_EQ(InterpreterCommandLine(L"C:\\cmd.exe", c.command), c.line);
}

// Windows has two separate codes for lack of memory, and both must give the same number.
TEST(StartFailureError, LackOfMemoryIsSevenEverythingElseFive) {
  const struct {
    DWORD error;
    int number;
  } cases[] = {
      {ERROR_NOT_ENOUGH_MEMORY, kOutOfMemory},      {ERROR_OUTOFMEMORY, kOutOfMemory},
      {ERROR_FILE_NOT_FOUND, kIllegalFunctionCall}, {ERROR_PATH_NOT_FOUND, kIllegalFunctionCall},
      {ERROR_ACCESS_DENIED, kIllegalFunctionCall},  {ERROR_BAD_EXE_FORMAT, kIllegalFunctionCall},
      {ERROR_INVALID_NAME, kIllegalFunctionCall}};
  for (const auto& [error, number] : cases) EXPECT_EQ(StartFailureError(error), number) << error;
}

}  // namespace
}  // namespace quelb
