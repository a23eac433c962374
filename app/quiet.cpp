// The quiet run: the schedule checked for a date it could run on, today judged by the run's own
// stages, the command launched without the console, and every failure told in one line.
#include "app/quiet.h"

#include "app/preview.h"
#include "app/system_words.h"
#include "host/process/process.h"
#include "host/system/clock.h"
#include "host/system/command_line.h"
#include "host/system/error_report.h"
#include "schedule/description.h"
#include "schedule/preview.h"
#include "schedule/tail.h"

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
  const std::string_view word = std::string_view(line).substr(0, line.find(' '));
  if (word != kShortOption && word != kLongOption) return std::nullopt;
  return NormaliseTail(std::string_view(line).substr(word.size()));
}

// Writes the run's one line and gives the status it ends with.
int Tell(const QuietTarget& target, const std::string& message, int status) {
  target.errors->Write("quelb: " + message + std::string(target.lineEnd));
  return status;
}

// What a fault that a run meets on every date ends with: its run-time error, or, for the
// monthly usage text, which would run nothing on any date, the status of a schedule that never
// runs.
int FaultStatus(DayOutcome fault) {
  switch (fault) {
    case DayOutcome::kShortMask:
      return kIllegalFunctionCall;
    case DayOutcome::kUnreadableMonthDay:
      return kTypeMismatch;
    default:
      return kScheduleNeverRuns;
  }
}

// The preview's reason, as the rest of a line that begins "quelb: ".
std::string NeverRunsMessage(const ScheduleReading& reading, Characters characters) {
  std::string reason = NeverRunsReason(reading, characters);
  if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') reason[0] += 'a' - 'A';
  return reason;
}

// What kept the interpreter from starting, where the system said.
std::string_view WhyNotStarted(StartOutcome start) {
  switch (start) {
    case StartOutcome::kNoMemory:
      return " for lack of memory";
    case StartOutcome::kProcessLimit:
      return " at the limit on processes";
    default:
      return "";
  }
}

// Hands the command to the interpreter: its status, or the run-time error that kept it from
// running.
int Launch(const std::string& command, const QuietTarget& target) {
  if (command.size() > kLongestCommand) {
    return Tell(target, CommandTooLongMessage(command.size(), Speaker::kQuietRun),
                kIllegalFunctionCall);
  }
  const std::string path = target.interpreter();
  const InterpreterEnd end = target.startAndWait(path, command);
  const int error = StartError(end.start);
  if (error == 0) return end.status;
  return Tell(target,
              "the interpreter " + Quoted(path, target.characters) + " could not be started" +
                  std::string(WhyNotStarted(end.start)) + ": the run stops with " +
                  RunTimeErrorWords(error),
              error);
}

int RunQuietTail(const CommandTail& tail, std::optional<Date> today, const QuietTarget& target) {
  // A run reads the date before the schedule, and stops there.
  if (!today) {
    return Tell(target, UnreadableClockMessage(Speaker::kQuietRun), kIllegalFunctionCall);
  }
  // Checked whatever today is, so that a mistake shows on the first run, not weeks later.
  const ScheduleReading reading = ReadSchedule(tail);
  if (reading.fault) {
    return Tell(target, FaultMessage(reading, target.characters, Speaker::kQuietRun),
                FaultStatus(*reading.fault));
  }
  if (!RunsOnSomeDay(reading)) {
    return Tell(target, NeverRunsMessage(reading, target.characters), kScheduleNeverRuns);
  }
  const std::optional<Verdict> verdict = VerdictOnDate(tail, *today);
  // Every other verdict is a refusal: a fault would have been the reading's on every date.
  if (!verdict ||
      (verdict->kind != VerdictKind::kRunEvent && verdict->kind != VerdictKind::kRunMonthlyEvent)) {
    return 0;
  }
  return Launch(verdict->eventCommand, target);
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
