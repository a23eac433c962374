// The Windows side of the launch: the environment block's entries, cmd.exe in the system
// directory, the interpreter's command line, and how a start that failed is classed.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/process/launch.h"

namespace quelb {

// The entries of an environment block (each ended by a NUL, the block by an empty entry) as
// UTF-8, unpaired surrogates kept; none for a null block.
std::vector<std::string> EnvironmentEntries(const wchar_t* block);

// cmd.exe in the system directory, since \COMMAND.COM is not there on Windows.
std::wstring DefaultInterpreter();

// The interpreter's command line: the path in quotes, then " /C " and the command as typed;
// the quoted path alone for an empty command.
std::wstring InterpreterCommandLine(std::wstring_view path, std::wstring_view command);

// How a start that failed with the system error `error` (GetLastError) is classed.
StartOutcome StartOutcomeOf(DWORD error);

}  // namespace quelb
