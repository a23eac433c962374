// The process side of a run: its start-up, its normal end, the fatal run-time error with its
// report and key prompt, the ending of an allocation that failed, and the signals or console
// events that end a run early. Each ending puts the display back and ends the process with its
// exit status.
#pragma once

#include "host/console/console.h"
#include "host/system/error_sites.h"

namespace quelb {

// How a run's endings speak. A reported run draws on the console and ends a fatal error with
// the report and the key prompt; a quiet run touches nothing of the console, so an ending has
// nothing to put back, and a fatal error is one line on standard error. The preview, --help and
// --version write plain text and prepare nothing: a failed allocation is one line on standard
// error too, with their own status.
enum class Endings { kReported, kQuiet, kPlainText };

// Catches the signals (on Windows, the console's control events) that end a reported run, so
// that they put the display back first, and keeps a closed pipe from stopping the event. Called
// first, before the console is prepared; a quiet run leaves the ending signals to their
// default handling.
void StartProcess(Endings endings = Endings::kReported);

// How the endings speak from now on, before the process is started: a run whose command line
// may ask for quiet endings chooses them while it reads the line, which may be too long for
// the memory left. StartProcess chooses them too.
void ChooseEndings(Endings endings);

// Each system's own side of StartProcess: its signals or console events.
void CatchProcessSignals(Endings endings);

// The normal end: nothing more is written, the display is handed back, and the run ends with
// `status`: the event command's, or 0 when nothing was launched.
[[noreturn]] void EndRun(Console& console, int status);

// A fatal run-time error: the report, the key prompt when both standard input and standard
// output are the console, the display handed back, and the error number as exit status.
// The report's address is that of `site`, the place that raised it.
[[noreturn]] void RunTimeError(Console& console, int number, ErrorSite site);

// Run-time error 7 for an allocation that failed, as RunTimeError gives it, but without a
// console: the report is written to standard output from the stack, and the display is put
// back from what it keeps; in a quiet run the one line of kQuietOutOfMemory on standard error,
// and for plain text that of kPlainTextOutOfMemory with the status kPlainTextFailed. Allocates
// nothing.
[[noreturn]] void EndOutOfMemory(ErrorSite site);

}  // namespace quelb
