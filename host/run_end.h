// The ways a run ends: normally, or at once through a fatal run-time error, whose report,
// key prompt and exit status are fixed here; and the start-up that prepares the host.
#pragma once

#include <string>
#include <string_view>

namespace quelb {

enum RunTimeErrorNumber : int {
  kIllegalFunctionCall = 5,
  kOutOfMemory = 7,
  kTypeMismatch = 13,
  kDeviceIoError = 57,
};

// Where a run-time error was raised, as the report's address shows it.
struct CallSite {
  unsigned module = 0;
  unsigned line = 0;
};

// Prepares the host and the console; called once, before the run sequence.
void StartRun();

// The normal end: nothing more is written, the terminal is handed back, exit status 0.
[[noreturn]] void EndRun();

// A fatal run-time error: the report, the key prompt when both standard input and standard
// output are the terminal, the terminal handed back, and the error number as exit status.
// The default arguments are the caller's source file and line, which the report's address
// shows.
[[noreturn]] void RunTimeError(int number, const char* file = __builtin_FILE(),
                               unsigned line = __builtin_LINE());

// The message of an error number, "Unprintable error" for a number without one.
std::string_view RunTimeErrorMessage(int number);

// The call site of a source file and line: the file's number and the line.
CallSite CallSiteOf(std::string_view file, unsigned line);

// The report's bytes: CR LF, message, module, address, CR LF.
std::string FormatErrorReport(int number, CallSite site);

}  // namespace quelb
