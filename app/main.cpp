// quelb SCHEDULE COMMAND...: runs COMMAND through the shell when today matches SCHEDULE.
#include <optional>
#include <span>
#include <string_view>

#include "app/options.h"
#include "app/run.h"
#include "host/console.h"
#include "host/process.h"
#include "host/writer.h"

int main(int argc, char** argv) {
  const std::span<const char* const> arguments(argv + 1, argc > 0 ? argc - 1 : 0);
  // Asked about itself, the program neither clears the screen nor prints its notice.
  if (const std::optional<std::string_view> text = quelb::InformationRequested(arguments)) {
    return quelb::WriteAll(quelb::kStandardOutput, *text) == 0 ? 0 : 1;
  }
  quelb::StartProcess();
  quelb::DescriptorWriter output(quelb::kStandardOutput);
  quelb::Console console(quelb::DetectConsoleTarget(output, quelb::RunTimeError));
  console.Start();
  quelb::RunSchedule(console, arguments);
}
