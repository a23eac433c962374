// The console's target on Linux: a terminal on standard output is drawn through its terminfo
// sequences, or written like a stream when it cannot place its cursor; anything else is the
// redirected stream.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "host/console/console.h"
#include "host/terminal/capabilities.h"
#include "host/terminal/terminal_display.h"
#include "host/terminal/terminal_size.h"

namespace quelb {
namespace {

// The size of a terminal that tells none.
constexpr Geometry kUntoldGeometry = {80, 24};

Geometry DrawnGeometry(const TerminalSequences& terminal) {
  const TerminalSize size = ReadTerminalSize(STDOUT_FILENO);
  const int width = size.width > 0       ? size.width
                    : terminal.width > 0 ? terminal.width
                                         : kUntoldGeometry.width;
  const int height = size.height > 0       ? size.height
                     : terminal.height > 0 ? terminal.height
                                           : kUntoldGeometry.height;
  return {std::max(width, 1), std::max(height, 2)};
}

}  // namespace

ConsoleTarget DetectConsoleTarget(Writer& writer, Encoding encoding, RunTimeErrorHandler raise) {
  ConsoleTarget target{.writer = &writer, .encoding = encoding, .raise = raise};
  target.inputIsConsole = isatty(STDIN_FILENO) == 1;
  if (isatty(STDOUT_FILENO) != 1) return target;
  const char* noColour = getenv("NO_COLOR");
  if (noColour != nullptr && *noColour != '\0') target.colours = Colours::kNone;
  TerminalSequences terminal = LookUpTerminal();
  if (!Addressable(terminal)) {
    target.route = Route::kPlainTerminal;
    return target;
  }
  target.route = Route::kDrawn;
  const Geometry geometry = DrawnGeometry(terminal);
  target.display = std::make_unique<TerminalDisplay>(
      writer, DrawnTerminal{std::move(terminal), geometry, DrawnGeometry}, target.colours);
  return target;
}

}  // namespace quelb
