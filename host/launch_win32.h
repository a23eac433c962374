// The Windows side of the launch: the interpreter named by COMSPEC in the environment block,
// cmd.exe in the system directory when there is none, its command line, and the run-time
// error of a start that failed.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace quelb {

// The interpreter named in the environment block (entries ended by a NUL, the block by an
// empty entry): the rest of the first entry that begins with exactly "COMSPEC=", untrimmed;
// none when there is no such entry.
std::optional<std::wstring> FindInterpreterPath(const wchar_t* environment);

// cmd.exe in the system directory, since \COMMAND.COM is not there on Windows.
std::wstring DefaultInterpreter();

// The interpreter's command line: the path in quotes, then " /C " and the command as typed;
// the quoted path alone for an empty command.
std::wstring InterpreterCommandLine(std::wstring_view path, std::wstring_view command);

// The run-time error for a start that failed with the system error `error` (GetLastError).
int StartFailureError(DWORD error);

}  // namespace quelb
