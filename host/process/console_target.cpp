// The console's target over the standard handles' primitives and the display each system
// opens.
#include "host/process/console_target.h"

#include <cstdlib>
#include <utility>

#include "host/process/standard_console.h"

namespace quelb {
namespace {

// NO_COLOR set to a non-empty value, the common convention: the display's own colours serve.
Colours ColoursAsked() {
  const char* noColour = std::getenv("NO_COLOR");
  return noColour != nullptr && *noColour != '\0' ? Colours::kNone : Colours::kSent;
}

}  // namespace

ConsoleTarget DetectConsoleTarget(Writer& writer, EncodingQuery askEncoding,
                                  RunTimeErrorHandler raise) {
  ConsoleTarget target{.writer = &writer, .askEncoding = askEncoding, .raise = raise};
  target.inputIsConsole = IsConsole(StandardHandle::kInput);
  if (!IsConsole(StandardHandle::kOutput)) return target;
  target.colours = ColoursAsked();
  OpenedDisplay opened = OpenDisplay(writer, target.colours);
  target.route = opened.route;
  target.display = std::move(opened.display);
  return target;
}

}  // namespace quelb
