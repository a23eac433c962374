// The Windows side of the launch: the interpreter the environment block names, cmd.exe in the
// system directory, the interpreter's command line, and how a start that failed is classed.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "host/process/launch.h"

namespace quelb {

// The interpreter an environment block (each entry ended by a NUL, the block by an empty
// entry; or null) names: the rest, untrimmed, of the first entry whose name is COMSPEC as
// Windows compares the environment's names, without regard to case (the system spells it
// ComSpec, and `set comspec=...` keeps that spelling); none when no entry is so named. Read in
// place.
std::optional<std::wstring> ComspecNamedBy(const wchar_t* block);

// cmd.exe in the system directory, since \COMMAND.COM is not there on Windows.
std::wstring DefaultInterpreter();

// The interpreter's command line: the path in quotes, then " /C " and the command as typed;
// the quoted path alone for an empty command.
std::wstring InterpreterCommandLine(std::wstring_view path, std::wstring_view command);

// How a start that failed with the system error `error` (GetLastError) is classed.
StartOutcome StartOutcomeOf(DWORD error);

}  // namespace quelb
