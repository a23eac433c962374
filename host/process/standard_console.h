// What the run's endings and the console's target need of the console behind the standard
// handles, one primitive each system does its own way, so that the endings
// (host/process/process.cpp) and the target (host/process/console_target.cpp) are written once.
// None of them allocates, for the ending of an allocation that failed.
#pragma once

namespace quelb {

enum class StandardHandle { kInput, kOutput };

// Whether the handle is the console: a terminal on Linux, the console on Windows.
bool IsConsole(StandardHandle handle);

// Whether the program may read the console's keyboard now. On Linux not from the background,
// where reading the terminal would stop the program.
bool KeyboardIsOurs();

// Puts the console back from what it keeps, without a console object: safe at any moment and
// more than once.
void PutConsoleBack();

}  // namespace quelb
