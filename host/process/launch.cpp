// The launch's order and rules that hold on every system: the length limit, the interpreter's
// path, the display lent and taken back around the start, and the run-time errors of a start
// that failed.
#include "host/process/launch.h"

#include "host/process/process.h"
#include "host/system/error_report.h"

namespace quelb {

int RunThroughInterpreter(Console& console, std::string_view command) {
  if (command.size() > kLongestCommand) RunTimeError(console, kIllegalFunctionCall);
  const std::string path = FindInterpreterPath();
  console.Lend();
  const InterpreterEnd end = StartAndWait(path, command);
  // Also after a start that failed: the report is drawn in the program's own text area, with
  // the cursor hidden, as any other.
  console.TakeBack();
  if (const int error = StartError(end.start); error != 0) RunTimeError(console, error);
  return end.status;
}

int StartError(StartOutcome start) {
  switch (start) {
    case StartOutcome::kStarted:
      return 0;
    case StartOutcome::kNoMemory:
      return kOutOfMemory;
    case StartOutcome::kRefused:
      break;
  }
  return kIllegalFunctionCall;
}

std::string InterpreterPath(std::span<const std::string_view> environment,
                            std::string_view variable, std::string_view fallback) {
  for (const std::string_view entry : environment) {
    if (entry.size() > variable.size() && entry.starts_with(variable) &&
        entry[variable.size()] == '=') {
      return std::string(entry.substr(variable.size() + 1));
    }
  }
  return std::string(fallback);
}

}  // namespace quelb
