// The launch's order and rules that hold on every system: the length limit, the interpreter's
// path, the display lent and taken back around the start, and the run-time errors of a start
// that failed.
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
      return kOutOfMemory;
    case StartOutcome::kRefused:
      break;
  }
  return kIllegalFunctionCall;
}

// The name is compared a byte at a time: most entries differ in their first bytes, and a
// launch then binds no comparing routine of the C library.
std::optional<std::string_view> ValueNamed(std::string_view entry, std::string_view variable) {
  if (entry.size() <= variable.size() || entry[variable.size()] != '=') return std::nullopt;
  for (size_t at = 0; at < variable.size(); ++at) {
    if (entry[at] != variable[at]) return std::nullopt;
  }
  return entry.substr(variable.size() + 1);
}

std::string InterpreterPath(std::span<const std::string_view> environment,
                            std::string_view variable, std::string_view fallback) {
  for (const std::string_view entry : environment) {
    if (const std::optional<std::string_view> value = ValueNamed(entry, variable)) {
      return std::string(*value);
    }
  }
  return std::string(fallback);
}

}  // namespace quelb
