// The usage text, the version and copyright lines, and how a failure to write them is told,
// each line ended as the system ends its lines.
#include "app/options.h"

#include <cstring>
#include <initializer_list>

#include "app/system_words.h"
#include "host/process/process.h"
#include "host/system/command_line.h"
#include "host/system/writer.h"

namespace quelb {
namespace {

constexpr std::string_view kHelpWord = "--help";
constexpr std::string_view kShortHelpWord = "-h";
constexpr std::string_view kVersionWord = "--version";

enum class Information { kUsage, kVersion };

// The one rule of which whole raw tails ask about the program; every other is a schedule.
std::optional<Information> InformationAskedBy(std::string_view rawTail) {
  if (rawTail == kHelpWord || rawTail == kShortHelpWord) return Information::kUsage;
  if (rawTail == kVersionWord) return Information::kVersion;
  return std::nullopt;
}

// Adds one line of the text, its pieces joined.
void AddLine(std::string& text, std::initializer_list<std::string_view> pieces) {
  for (const std::string_view piece : pieces) text += piece;
  text += TextLineEnd();
}

// Blanks up to `columns`, and at least one.
void PadTo(std::string& row, size_t columns) {
  row += ' ';
  if (row.size() < columns) row.resize(columns, ' ');
}

// One row of the schedules' table, its columns aligned whatever the script's name.
void AddExample(std::string& text, std::string_view form, std::string_view schedule,
                std::string_view runs) {
  std::string row = "  ";
  row += form;
  PadTo(row, 32);
  row += "quelb ";
  row += schedule;
  row += ' ';
  row += kSystemWords.script;
  PadTo(row, 57);
  row += runs;
  AddLine(text, {row});
}

std::string UsageText() {
  std::string text;
  AddLine(text, {"Usage: quelb SCHEDULE [COMMAND...]"});
  AddLine(text, {"  or:  quelb (-q | --next[=N] [--from=YYYY-MM-DD]) SCHEDULE [COMMAND...]"});
  AddLine(text, {"  or:  quelb -h | --help | --version"});
  AddLine(text, {"Runs COMMAND through ", kSystemWords.interpreter,
                 " when today matches SCHEDULE, or says why not."});
  AddLine(text, {});
  AddLine(text, {"Schedules:"});
  AddExample(text, "a day word, MON to SUN", "FRI", "runs on Fridays");
  AddExample(text, "a day code, 1 (Sunday) to 7", "6", "runs on Fridays");
  AddExample(text, "a Y/N mask, Sunday first", "NYNYNYN", "runs on Mon, Wed, Fri");
  AddExample(text, "=dd, a day of the month", "=15", "runs on the 15th");
  AddExample(text, "=L, the month's last day", "=L", "runs on the last day");
  AddLine(text, {});
  AddLine(text, {"Options:"});
  AddLine(text,
          {"  -q, --quiet  the same run, silent; a schedule that --next notes or that never"});
  AddLine(text,
          {"               runs is told, not run, as errors are: one line on standard error"});
  AddLine(text, {"  --next[=N] SCHEDULE [COMMAND...]"});
  AddLine(text,
          {"               print the next N dates (default 7) the schedule runs on, and the"});
  AddLine(text, {"               command it gives; --from=YYYY-MM-DD after it starts there"});
  AddLine(text, {"  -h, --help   print this text and exit"});
  AddLine(text, {"  --version    print the version and the copyright and exit"});
  AddLine(text, {"-h, --help and --version count only as the whole command line."});
  AddLine(text, {});
  AddLine(text, {"More in the manual: ", kSystemWords.manual});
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

std::string TextOf(Information asked) {
  return asked == Information::kUsage ? UsageText() : VersionText();
}

}  // namespace

std::optional<std::string> InformationRequested(std::string_view rawTail) {
  const std::optional<Information> asked = InformationAskedBy(rawTail);
  if (!asked) return std::nullopt;
  return TextOf(*asked);
}

std::optional<std::string> InformationRequestedBy(std::span<const char* const> arguments) {
  // The longest word that asks is the longest tail worth copying.
  const std::optional<std::string> rawTail = RawTailUpTo(arguments, kVersionWord.size());
  if (!rawTail) return std::nullopt;
  const std::optional<Information> asked = InformationAskedBy(*rawTail);
  if (!asked) return std::nullopt;
  ChooseEndings(Endings::kPlainText);
  return TextOf(*asked);
}

int PrintInformation(std::string_view text, Writer& output, Writer& errors) {
  const int failure = output.Write(text);
  if (failure == 0) return 0;
  std::string message = "quelb: write error: ";
  message += std::strerror(failure);
  message += TextLineEnd();
  errors.Write(message);
  return 1;
}

}  // namespace quelb
