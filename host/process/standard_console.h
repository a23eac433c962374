// What the run's endings need of the console behind the standard handles, one primitive each
// system does its own way, so that the endings themselves (host/process/process.cpp) are written
// once. None of them allocates, for the ending of an allocation that failed.
#pragma once

#include <functional>

namespace quelb {

enum class StandardHandle { kInput, kOutput };

// Whether the handle is the console: a terminal on Linux, the console on Windows.
bool IsConsole(StandardHandle handle);

// Whether the program may read the console's keyboard now. On Linux not from the background,
// where reading the terminal would stop the program.
bool KeyboardIsOurs();

// The key prompt's wait: keys typed before `pauseMilliseconds` are over are thrown away, then
// one key press is read without echo, and the console's input mode is put back. When a signal
// interrupts the wait (Linux: a stop and its continue), `afterSignal` runs before it goes on.
void AwaitOneKey(int pauseMilliseconds, const std::function<void()>& afterSignal);

// Puts the console back from what it keeps, without a console object: safe at any moment and
// more than once.
void PutConsoleBack();

}  // namespace quelb
