// The display on a Linux terminal: drawn through its terminfo sequences, or written like a
// stream when it cannot place its cursor.
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "host/process/console_target.h"
#include "host/terminal/capabilities.h"
#include "host/terminal/cursor_query.h"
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

OpenedDisplay OpenDisplay(Writer& writer, Colours colours) {
  TerminalSequences terminal = LookUpTerminal();
  if (!Addressable(terminal)) return {.route = Route::kPlainTerminal};
  const Geometry geometry = DrawnGeometry(terminal);
  return {
      .route = Route::kDrawn,
      .display = std::make_unique<TerminalDisplay>(
          writer, DrawnTerminal{std::move(terminal), geometry, DrawnGeometry, QueryCursorPosition},
          colours)};
}

}  // namespace quelb
