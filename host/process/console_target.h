// The console's target, worked out once for both systems: whether standard output is the
// console or redirected, whether colours are sent (NO_COLOR), whether standard input is the
// console, and the route. Each system's side (console_target_posix.cpp, _win32.cpp) opens
// only the display on the console of standard output.
#pragma once

#include <memory>

#include "host/console/console.h"
#include "host/console/display.h"
#include "host/system/locale.h"
#include "host/system/writer.h"

namespace quelb {

// The program's own target: standard output through `writer`, its route and its display as
// the system tells them, text read by the encoding that `askEncoding` gives (LocaleEncoding),
// which the console asks only for a text whose glyphs depend on it.
ConsoleTarget DetectConsoleTarget(Writer& writer, EncodingQuery askEncoding,
                                  RunTimeErrorHandler raise);

// What a system's side opens on the console of standard output: the display drawn in
// `colours` on the drawn route, or none and the route that writes instead.
struct OpenedDisplay {
  Route route = Route::kStream;
  std::unique_ptr<Display> display;
};
OpenedDisplay OpenDisplay(Writer& writer, Colours colours);

}  // namespace quelb
