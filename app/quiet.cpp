// The quiet run: the schedule checked for what a run cannot read, a likely mistake and a date it
// could run on, today judged by the run's own stages, the command launched without the console,
// and every failure told in one line.
#include "app/quiet.h"

#include <utility>
#include <vector>

#include "app/system_words.h"
#include "app/texts.h"
#include "host/process/process.h"
#include "host/system/clock.h"
#include "host/system/command_line.h"
#include "host/system/error_report.h"
#include "schedule/description.h"
#include "schedule/forms.h"
#include "schedule/notes.h"
#include "schedule/tail.h"
#include "schedule/verdict.h"

namespace quelb {
namespace {

constexpr std::string_view kLongOption = "--quiet";
constexpr std::string_view kShortOption = "-q";

// The rest of the line after a first word of --quiet or -q, read as a run reads its tail.
std::optional<CommandTail> QuietRunTail(std::string_view rawTail) {
  if (!rawTail.starts_with(kShortOption) && !rawTail.starts_with(kLongOption)) {
    return std::nullopt;
  }
  const std::string line = NormaliseTail(rawTail).asTyped;
  const std::string_view word = FirstWord(line);
  if (word != kShortOption && word != kLongOption) return std::nullopt;
  return NormaliseTail(std::string_view(line).substr(word.size()));
}

// Writes the run's one line and gives the status it ends with.
int Tell(const QuietTarget& target, const std::string& message, int status) {
  target.errors->Write(std::string(texts::kLineOpening) + message + std::string(target.lineEnd));
  return status;
}

// What a fault that a run meets on every date ends with: its run-time error, or, for the
// monthly usage text, which would run nothing on any date, the status of a schedule that never
// runs.
int FaultStatus(ScheduleFault fault) {
  switch (fault) {
    case ScheduleFault::kShortMask:
      return kIllegalFunctionCall;
    case ScheduleFault::kUnreadableMonthDay:
      return kTypeMismatch;
    case ScheduleFault::kMonthlyUsage:
      break;
  }
  return kScheduleNeverRuns;
}

// Hands the command to the interpreter: its status, or the run-time error that kept it from
// running.
int Launch(const std::string& command, const QuietTarget& target) {
  if (command.size() > kLongestCommand) {
    return Tell(target, texts::CommandTooLongMessage(command.size(), texts::Speaker::kQuietRun),
                kIllegalFunctionCall);
  }
  const std::string path = target.interpreter();
  const InterpreterEnd end = target.startAndWait(path, command);
  const int error = StartError(end.start);
  if (error == 0) return end.status;
  return Tell(target, texts::InterpreterNotStartedMessage(path, end.start, target.characters),
              error);
}

// The note the preview gives first on a likely mistake in the schedule, if any. A quiet run
// lists no dates, so no count of them can have been mistaken for the schedule.
std::optional<std::string> FirstNote(const Schedule& schedule, Characters characters) {
  std::vector<std::string> notes =
      LikelyMistakeNotes(schedule, LikelyMistakes(schedule, CountWritten::kNone), characters);
  if (notes.empty()) return std::nullopt;
  return std::move(notes.front());
}

int RunQuietTail(const CommandTail& tail, std::optional<Date> today, const QuietTarget& target) {
  // A run reads the date before the schedule, and stops there.
  if (!today) {
    return Tell(target, texts::UnreadableClockMessage(texts::Speaker::kQuietRun),
                kIllegalFunctionCall);
  }
  // Checked whatever today is, so that a mistake shows on the first run, not weeks later: what
  // a run cannot read, then a likely mistake, whose note names the form meant, even where the
  // schedule never runs (=LAST x), then a schedule that never runs.
  const std::optional<Schedule> schedule = ReadSchedule(tail);
  if (const std::optional<ScheduleFault> fault = FaultOf(schedule)) {
    return Tell(
        target,
        texts::FaultMessage(*fault, tail.text, target.characters, texts::Speaker::kQuietRun),
        FaultStatus(*fault));
  }
  if (const std::optional<std::string> note = FirstNote(*schedule, target.characters)) {
    return Tell(target, texts::LikelyMistakeMessage(*note), kScheduleNeverRuns);
  }
  if (!RunsOnSomeDay(*schedule)) {
    return Tell(target, texts::NeverRunsMessage(*schedule, target.characters), kScheduleNeverRuns);
  }
  // Every other verdict is a refusal: a fault would have been told on every date.
  if (!StartsTheCommand(JudgeSchedule(*schedule, FactsOf(*today)))) return 0;
  return Launch(schedule->command, target);
}

}  // namespace

std::optional<int> RunQuietly(std::string_view rawTail, std::optional<Date> today,
                              const QuietTarget& target) {
  const std::optional<CommandTail> tail = QuietRunTail(rawTail);
  if (!tail) return std::nullopt;
  return RunQuietTail(*tail, today, target);
}

std::optional<int> RunQuietlyIfAsked(std::span<const char* const> arguments) {
  if (arguments.empty()) return std::nullopt;
  const std::string_view first = arguments[0];
  if (!first.starts_with(kShortOption) && !first.starts_with(kLongOption)) return std::nullopt;
  // A command line too long for the memory left is told as a quiet run tells it, until the line
  // shows that it asks for none.
  ChooseEndings(Endings::kQuiet);
  const std::optional<CommandTail> tail = QuietRunTail(ReadRawTail(arguments));
  if (!tail) {
    ChooseEndings(Endings::kReported);
    return std::nullopt;
  }
  StartProcess(Endings::kQuiet);
  DescriptorWriter errors(kStandardError);
  const QuietTarget target{&errors,
                           TextLineEnd(),
                           {kSystemWords.quietRepertoire, kSystemWords.notation},
                           FindInterpreterPath,
                           StartAndWait};
  return RunQuietTail(*tail, ReadSystemDate(), target);
}

}  // namespace quelb
