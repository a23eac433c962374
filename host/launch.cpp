// The launch's rules that hold on every system: the length limit and the run-time errors of a
// start that failed.
#include "host/launch.h"

#include "host/error_report.h"
#include "host/process.h"

namespace quelb {

int RunThroughInterpreter(Console& console, std::string_view command) {
  if (command.size() > kLongestCommand) RunTimeError(console, kIllegalFunctionCall);
  const InterpreterEnd end = StartInterpreter(console, command);
  if (end.startFailure != 0) RunTimeError(console, end.startFailure);
  return end.status;
}

}  // namespace quelb
