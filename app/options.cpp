// The usage text, the version and copyright lines, and how a failure to write them is told.
#include "app/options.h"

#include <cstring>
#include <initializer_list>

namespace quelb {
namespace {

// Adds one line of the text, its pieces joined.
void AddLine(std::string& text, std::initializer_list<std::string_view> pieces) {
  for (const std::string_view piece : pieces) text += piece;
  text += '\n';
}

std::string UsageText() {
  std::string text;
  AddLine(text, {"Usage: quelb SCHEDULE [COMMAND...]"});
  AddLine(text, {"  or:  quelb --next[=N] SCHEDULE [COMMAND...]"});
  AddLine(text, {"  or:  quelb --help | --version"});
  AddLine(text, {"Runs COMMAND through the shell when today matches SCHEDULE;"});
  AddLine(text, {"otherwise says why not and runs nothing."});
  AddLine(text, {});
  AddLine(text, {"Schedules:"});
  AddLine(text, {"  a day word, MON to SUN        quelb FRI backup.sh      runs on Fridays"});
  AddLine(text, {"  a day code, 1 (Sunday) to 7   quelb 6 backup.sh        runs on Fridays"});
  AddLine(text, {"  a Y/N mask, Sunday first      quelb NYNYNYN backup.sh  runs on Mon, Wed, Fri"});
  AddLine(text, {"  =dd, a day of the month       quelb =15 backup.sh      runs on the 15th"});
  AddLine(text, {});
  AddLine(text, {"Options:"});
  AddLine(text, {"  --next[=N] SCHEDULE [COMMAND...]"});
  AddLine(text,
          {"               print the next N dates (default 7) the schedule runs on, and the"});
  AddLine(text, {"               command it gives"});
  AddLine(text, {"  --help       print this text and exit"});
  AddLine(text, {"  --version    print the version and the copyright and exit"});
  AddLine(text, {"--help and --version count only as the whole command line."});
  AddLine(text, {});
  AddLine(text, {"More in the manual: man quelb"});
  AddLine(text, {"Report bugs to: quelb@example.org"});
  return text;
}

// QUELB_VERSION and QUELB_COPYRIGHT come from the build, where each is stated once.
std::string VersionText() {
  std::string text;
  AddLine(text, {"quelb " QUELB_VERSION});
  AddLine(text, {QUELB_COPYRIGHT});
  return text;
}

}  // namespace

std::optional<std::string> InformationRequested(std::span<const char* const> arguments) {
  if (arguments.size() != 1) return std::nullopt;
  const std::string_view word = arguments[0];
  if (word == "--help") return UsageText();
  if (word == "--version") return VersionText();
  return std::nullopt;
}

int PrintInformation(std::string_view text, Writer& output, Writer& errors) {
  const int failure = output.Write(text);
  if (failure == 0) return 0;
  std::string message = "quelb: write error: ";
  message += std::strerror(failure);
  message += '\n';
  errors.Write(message);
  return 1;
}

}  // namespace quelb
