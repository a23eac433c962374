// The preview's and the quiet run's lines, and the refusal's day, put together from what they
// tell of.
#include "app/texts.h"

#include "app/system_words.h"
#include "host/process/launch.h"
#include "host/system/error_report.h"

namespace quelb::texts {
namespace {

// A misused --from is quoted back only when it is short enough to read.
constexpr size_t kLongestQuotedWord = 40;

// What a run does, in the words of the one who tells it.
std::string_view StopsWith(Speaker speaker) {
  return speaker == Speaker::kPreview ? "a run would stop with " : "the run stops with ";
}

// What kept the interpreter from starting, where the system said.
std::string_view WhyNotStarted(StartOutcome start) {
  switch (start) {
    case StartOutcome::kNoMemory:
      return " for lack of memory";
    case StartOutcome::kProcessLimit:
      return " at the limit on processes";
    case StartOutcome::kStarted:
    case StartOutcome::kRefused:
      break;
  }
  return "";
}

}  // namespace

std::string_view RefusedDay(const Schedule& schedule) {
  if (schedule.form == ScheduleForm::kDayCode) return {kDayWords[schedule.text[0] - '1'], 3};
  if (schedule.form == ScheduleForm::kMask) return kInSpecifiedRange;
  return schedule.text;
}

std::string BadCountMessage(std::string_view word, Characters characters) {
  return "in " + Quoted(word, characters) + ", N must be a whole number from 1 to 1000";
}

std::string BadFromMessage(std::string_view word, Characters characters) {
  const std::string shown =
      word.size() <= kLongestQuotedWord ? "in " + Quoted(word, characters) + ", " : "";
  return shown + "--from takes a real date written YYYY-MM-DD, from 0001-01-01 to 9999-12-31";
}

std::string RunTimeErrorWords(int number) {
  return "run-time error " + std::to_string(number) + ", " +
         std::string(RunTimeErrorMessage(number));
}

std::string FaultMessage(ScheduleFault fault, std::string_view tail, Characters characters,
                         Speaker speaker) {
  const std::string schedule = Quoted(tail, characters);
  switch (fault) {
    case ScheduleFault::kShortMask:
      return schedule +
             " begins with Y or N, so it is read as a mask, and a mask needs seven days: " +
             std::string(StopsWith(speaker)) + RunTimeErrorWords(kIllegalFunctionCall);
    case ScheduleFault::kMonthlyUsage:
      return schedule +
             " is too short for a monthly schedule (= and two characters for the day, then the "
             "command, as in =05 " +
             std::string(kSystemWords.script) + "): " +
             (speaker == Speaker::kPreview ? "a run would print its usage text, " +
                                                 std::string(kMonthlyUsage) + ", and run nothing"
                                           : std::string("nothing is run"));
    case ScheduleFault::kUnreadableMonthDay:
      break;
  }
  return "the day field " + Quoted(tail.substr(1, 2), characters) +
         " of a monthly schedule cannot be read as a number: " + std::string(StopsWith(speaker)) +
         RunTimeErrorWords(kTypeMismatch);
}

std::string CommandTooLongMessage(size_t length, Speaker speaker) {
  return "the command is " + std::to_string(length) +
         " bytes long, and a run hands the interpreter at most " + std::to_string(kLongestCommand) +
         ": " + (speaker == Speaker::kPreview ? "on its days " : "") +
         std::string(StopsWith(speaker)) + RunTimeErrorWords(kIllegalFunctionCall);
}

std::string NeverRunsMessage(const Schedule& schedule, Characters characters) {
  // A quiet run tells a schedule with a likely mistake by its note, before it asks whether the
  // schedule runs at all: the reason here is of one without.
  std::string reason = NeverRunsReason(schedule, {}, characters);
  if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') reason[0] += 'a' - 'A';
  return reason;
}

std::string LikelyMistakeMessage(std::string_view note) {
  if (note.starts_with(kNoteOpening)) note.remove_prefix(kNoteOpening.size());
  return "not run, as the schedule is probably not what was meant: " + std::string(note);
}

std::string UnreadableClockMessage(Speaker speaker) {
  return "the clock gives no local date of the years 0001 to 9999 (check the system's clock and "
         "time zone): " +
         std::string(StopsWith(speaker)) + RunTimeErrorWords(kIllegalFunctionCall);
}

std::string InterpreterNotStartedMessage(std::string_view path, StartOutcome start,
                                         Characters characters) {
  return "the interpreter " + Quoted(path, characters) + " could not be started" +
         std::string(WhyNotStarted(start)) + ": the run stops with " +
         RunTimeErrorWords(StartError(start));
}

}  // namespace quelb::texts
