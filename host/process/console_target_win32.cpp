// The display on the Windows console: drawn by cells through the console's own functions, or
// none (the redirected stream) when the console tells nothing of its screen.
#include <memory>
#include <utility>

#include "host/process/console_target.h"
#include "host/terminal/cell_display_win32.h"
#include "host/terminal/console_win32.h"

namespace quelb {

OpenedDisplay OpenDisplay(Writer& /*writer*/, Colours colours) {
  std::unique_ptr<Display> display = CellDisplay::Open(StandardOutputCells(), colours);
  if (display == nullptr) return {};
  return {.route = Route::kDrawn, .display = std::move(display)};
}

}  // namespace quelb
