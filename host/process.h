// The process side of a run: its start-up, its normal end, the fatal run-time error with its
// report and key prompt, and the signals that end a run early. Each ending puts the terminal
// back and ends the process with its exit status.
#pragma once

#include "host/console.h"

namespace quelb {

// Catches the signals that end a run, so that they put the terminal back first, and keeps a
// closed pipe from stopping the event. Called first, before the console is prepared.
void StartProcess();

// The normal end: nothing more is written, the terminal is handed back, and the run ends with
// `status`: the event command's, or 0 when nothing was launched.
[[noreturn]] void EndRun(Console& console, int status);

// A fatal run-time error: the report, the key prompt when both standard input and standard
// output are the terminal, the terminal handed back, and the error number as exit status.
// The report's address names `where`, the caller's source file and line.
[[noreturn]] void RunTimeError(Console& console, int number, SourceSite where = SourceSite::Here());

}  // namespace quelb
