// How a failed WriteFile is told to the console, which understands errno values as Linux
// gives them, and whether a handle is a console at all.
#pragma once

#include <windows.h>

namespace quelb {

// The errno of a write that failed with the system error `error` (GetLastError).
int ErrnoOfWriteError(DWORD error);

// Whether a handle is a console, which is written in UTF-16 and has a mode of its own.
bool IsConsoleHandle(HANDLE handle);

}  // namespace quelb
