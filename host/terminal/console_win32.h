// The Windows console of standard output: the cells its display draws through, and the
// console put back from outside the run's own flow, where a console control handler (Ctrl-C,
// Ctrl-Break, the window closed, logoff, shutdown) runs on a thread of its own while the
// program may be drawing.
#pragma once

#include <memory>

#include "host/terminal/cell_display_win32.h"

namespace quelb {

// The console operations on the standard output handle; its KeepRestore keeps what
// RestoreConsole puts back.
std::unique_ptr<ConsoleCells> StandardOutputCells();

// Gives the cursor back in the shape it had at start-up and makes the attribute for later
// output and the output mode the ones the run started with. Safe from the control handler's thread,
// at any moment, and more than once; nothing before the console has started.
void RestoreConsole();

}  // namespace quelb
