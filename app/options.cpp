// The usage text and the version line.
#include "app/options.h"

namespace quelb {
namespace {

constexpr std::string_view kUsage =
    "Usage: quelb SCHEDULE [COMMAND...]\n"
    "Runs COMMAND through the shell when today matches SCHEDULE; otherwise says why not.\n"
    "\n"
    "Schedules:\n"
    "  a day word, MON to SUN        quelb FRI backup.sh      runs on Fridays\n"
    "  a day code, 1 (Sunday) to 7   quelb 6 backup.sh        runs on Fridays\n"
    "  a Y/N mask, Sunday first      quelb NYNYNYN backup.sh  runs on Mon, Wed and Fri\n"
    "  =dd, a day of the month       quelb =15 backup.sh      runs on the 15th\n"
    "\n"
    "More in the manual: man quelb\n";

// QUELB_VERSION comes from the build, where the version is stated once.
constexpr std::string_view kVersionLine = "quelb " QUELB_VERSION "\n";

}  // namespace

std::optional<std::string_view> InformationRequested(std::span<const char* const> arguments) {
  if (arguments.size() != 1) return std::nullopt;
  const std::string_view word = arguments[0];
  if (word == "--help") return kUsage;
  if (word == "--version") return kVersionLine;
  return std::nullopt;
}

}  // namespace quelb
