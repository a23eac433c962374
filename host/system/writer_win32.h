// How a failed WriteFile is told to the console, which understands errno values as Linux
// gives them.
#pragma once

#include <windows.h>

namespace quelb {

// The errno of a write that failed with the system error `error` (GetLastError).
int ErrnoOfWriteError(DWORD error);

}  // namespace quelb
