// The launch's order and rules that hold on every system: the length limit, the display lent
// and taken back around the start, and the run-time errors of a start that failed; each
// system's side names its interpreter by its own rule.
#include "host/process/launch.h"

#include "host/process/process.h"
#include "host/system/error_report.h"
#include "host/system/error_sites.h"

namespace quelb {

int RunThroughInterpreter(Console& console, std::string_view command) {
  if (command.size() > kLongestCommand)
    RunTimeError(console, kIllegalFunctionCall, ErrorSite::kCommandTooLong);
  const std::string path = FindInterpreterPath();
  console.Lend();
  const InterpreterEnd end = StartAndWait(path, command);
  // Also after a start that failed: the report is drawn in the program's own text area, with
  // the cursor hidden, as any other.
  console.TakeBack();
  if (const int error = StartError(end.start); error != 0)
    RunTimeError(console, error, ErrorSite::kInterpreterNotStarted);
  return end.status;
}

int StartError(StartOutcome start) {
  switch (start) {
    case StartOutcome::kStarted:
      return 0;
    case StartOutcome::kNoMemory:
    case StartOutcome::kProcessLimit:
      return kOutOfMemory;
    case StartOutcome::kRefused:
      break;
  }
  return kIllegalFunctionCall;
}

}  // namespace quelb
