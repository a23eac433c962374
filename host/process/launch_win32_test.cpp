// The environment block read, what command line the interpreter is given, and how a start
// that failed is told.
#include "host/process/launch_win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/system/wide_text_win32.h"

namespace quelb {
namespace {

// An environment block of `entries`, each ended by a NUL, the block by one more.
std::wstring Block(std::initializer_list<std::wstring_view> entries) {
  std::wstring block;
  for (const std::wstring_view entry : entries) {
    block += entry;
    block += L'\0';
  }
  block += L'\0';
  return block;
}

TEST(EnvironmentEntries, EachEntryOfTheBlockAsUtf8) {
  const std::wstring block = Block({L"=C:=C:\\work", L"COMSPEC=C:\\rec.exe", L"\u00e9=\U0001F600"});
  EXPECT_EQ(EnvironmentEntries(block.c_str()),
            (std::vector<std::string>{"=C:=C:\\work", "COMSPEC=C:\\rec.exe",
                                      "\xC3\xA9=\xF0\x9F\x98\x80"}));
  // An unpaired surrogate comes back unchanged once the path is made UTF-16 again.
  const std::wstring lone = L"COMSPEC=C:\\\xD800.exe";
  EXPECT_EQ(Utf16FromUtf8(EnvironmentEntries(Block({lone}).c_str()).at(0)), lone);
  EXPECT_TRUE(EnvironmentEntries(Block({}).c_str()).empty());
  EXPECT_TRUE(EnvironmentEntries(nullptr).empty());
}

TEST(DefaultInterpreter, CmdInTheSystemDirectory) {
  wchar_t directory[MAX_PATH + 1] = {};
  ASSERT_GT(GetSystemDirectoryW(directory, MAX_PATH + 1), 0u);
  EXPECT_EQ(DefaultInterpreter(), std::wstring(directory) + L"\\cmd.exe");
}

TEST(InterpreterCommandLine, ThePathInQuotesThenSlashCAndTheCommandAsTyped) {
  struct Case {
    const wchar_t* command;
    const wchar_t* line;
  };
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

TEST(StartOutcomeOf, LackOfMemoryAloneIsNoMemory) {
  const struct {
    DWORD error;
    StartOutcome outcome;
  } cases[] = {{ERROR_NOT_ENOUGH_MEMORY, StartOutcome::kNoMemory},
               {ERROR_OUTOFMEMORY, StartOutcome::kNoMemory},
               {ERROR_FILE_NOT_FOUND, StartOutcome::kRefused},
               {ERROR_PATH_NOT_FOUND, StartOutcome::kRefused},
               {ERROR_ACCESS_DENIED, StartOutcome::kRefused},
               {ERROR_BAD_EXE_FORMAT, StartOutcome::kRefused},
               {ERROR_INVALID_NAME, StartOutcome::kRefused}};
  for (const auto& [error, outcome] : cases) EXPECT_EQ(StartOutcomeOf(error), outcome) << error;
}

}  // namespace
}  // namespace quelb
