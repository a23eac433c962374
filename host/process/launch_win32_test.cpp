// The interpreter the environment block names, what command line it is given, and how a start
// that failed is told.
#include "host/process/launch_win32.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

namespace quelb {
namespace {

// An environment block of `entries`, each ended by a NUL, the block by one more.
std::wstring Block(std::initializer_list<std::wstring_view> entries) {
  std::wstring block;
  for (const std::wstring_view entry : entries) {
    block += entry;
    // A view's length leaves out any terminator, so the NUL is added by hand: "A=1" and "B=2"
    // become A=1, NUL, B=2, NUL, and the line after the loop adds the last NUL.
    block += L'\0';
  }
  // With no entries this is the block's only character; the string's own terminator behind it
  // makes the second NUL that c_str() shows.
  block += L'\0';
  return block;
}

// The near misses (COMSPEC2, COMSPED, MYCOMSPEC, COMSPE) pin the match to the whole name at the
// entry's start with its equals sign directly behind; everything after that sign is the value,
// blanks and further equals signs included.
TEST(ComspecNamedBy, TheFirstEntryNamedComspecInAnyCase) {
  struct Case {
    const char* name;
    // The arrays behind these lists live as long as `cases`, so the loop may still read them.
    std::initializer_list<std::wstring_view> entries;
    // Null means no entry matched; an entry with nothing after its equals sign gives an empty
    // string instead.
    std::optional<std::wstring> path;
  };
  const Case cases[] = {
      {"no entries", {}, std::nullopt},
      {"no COMSPEC entry", {L"PATH=C:\\bin", L"TEMP=C:\\t"}, std::nullopt},
      {"the system's spelling", {L"ComSpec=C:\\Windows\\cmd.exe"}, L"C:\\Windows\\cmd.exe"},
      {"as set comspec= spells it", {L"comspec=C:\\Tools\\tcc.exe"}, L"C:\\Tools\\tcc.exe"},
      {"capitals", {L"A=1", L"COMSPEC=C:\\rec.exe", L"B=2"}, L"C:\\rec.exe"},
      {"only the first of two counts, whatever their case",
       {L"cOmSpEc=C:\\first.exe", L"COMSPEC=C:\\second.exe"},
       L"C:\\first.exe"},
      {"a longer name", {L"COMSPEC2=C:\\x.exe", L"COMSPEC_=C:\\y.exe"}, std::nullopt},
      {"a name one letter off, before the interpreter",
       {L"COMSPED=C:\\x.exe", L"ComSpec=C:\\cmd.exe"},
       L"C:\\cmd.exe"},
      {"the name without its equals sign", {L"COMSPEC", L"COMSPEC C:\\x.exe"}, std::nullopt},
      {"the name later in an entry", {L"MYCOMSPEC=C:\\x.exe"}, std::nullopt},
      {"entries shorter than the name", {L"C", L"COMSPE"}, std::nullopt},
      {"drive entries first", {L"=C:=C:\\work", L"=::=::\\", L"ComSpec=C:\\a.exe"}, L"C:\\a.exe"},
      {"untrimmed", {L"ComSpec= C:\\a b\\x.exe "}, L" C:\\a b\\x.exe "},
      {"an empty value", {L"ComSpec="}, L""},
      {"an equals sign in the value", {L"ComSpec=C:\\a=b\\x.exe"}, L"C:\\a=b\\x.exe"},
      {"text beyond ASCII and an unpaired surrogate kept",
       {L"ComSpec=C:\\Jos\u00e9\\\xd800.exe"},
       L"C:\\Jos\u00e9\\\xd800.exe"},
  };
  for (const Case& c : cases) {
    // The temporary block lives until the comparison is done, so the pointer into it stays valid
    // throughout the call.
    EXPECT_EQ(ComspecNamedBy(Block(c.entries).c_str()), c.path) << c.name;
  }
  // Block always yields a pointer, so the null one is tried apart from the table.
  EXPECT_EQ(ComspecNamedBy(nullptr), std::nullopt);
}

TEST(DefaultInterpreter, CmdInTheSystemDirectory) {
  wchar_t directory[MAX_PATH + 1] = {};
  // A zero return means failure and would leave only "\cmd.exe" to compare with, so the test stops
  // here.
  ASSERT_GT(GetSystemDirectoryW(directory, MAX_PATH + 1), 0u);
  EXPECT_EQ(DefaultInterpreter(), std::wstring(directory) + L"\\cmd.exe");
}

// The command is passed on without escaping or trimming: one that begins with a blank has two
// blanks after /C.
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

// Windows has two codes for lack of memory, 8 and 14, and both must map alike; the other rows
// sample failures that more memory would not cure.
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
  // The code is printed on a mismatch, since the rows have no names.
  for (const auto& [error, outcome] : cases) EXPECT_EQ(StartOutcomeOf(error), outcome) << error;
}

}  // namespace
}  // namespace quelb
