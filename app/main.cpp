// quelb SCHEDULE COMMAND...: runs COMMAND through the shell when today matches SCHEDULE.
#include <optional>
#include <span>
#include <string>

#include "app/options.h"
#include "app/preview.h"
#include "app/quiet.h"
#include "app/run.h"
#include "host/console/console.h"
#include "host/process/console_target.h"
#include "host/process/process.h"
#include "host/system/locale.h"
#include "host/system/writer.h"

int main(int argc, char** argv) {
  const std::span<const char* const> arguments(argv + 1, argc > 0 ? argc - 1 : 0);
  quelb::DescriptorWriter output(quelb::kStandardOutput);
  // Asked about itself, the program neither clears the screen nor prints its notice.
  if (const std::optional<std::string> text = quelb::InformationRequestedBy(arguments)) {
    quelb::DescriptorWriter errors(quelb::kStandardError);
    return quelb::PrintInformation(*text, output, errors);
  }
  // A quiet run asks nothing of the terminal or the locale, and prepares nothing to put back.
  if (const std::optional<int> status = quelb::RunQuietlyIfAsked(arguments)) return *status;
  // The preview and the console ask the locale only for a text whose glyphs depend on it.
  if (const std::optional<int> status = quelb::PreviewIfAsked(arguments, quelb::LocaleEncoding)) {
    return *status;
  }
  quelb::StartProcess();
  quelb::Console console(
      quelb::DetectConsoleTarget(output, quelb::LocaleEncoding, quelb::RunTimeError));
  console.Start();
  quelb::RunSchedule(console, arguments);
}
