// The preview's command line, its messages and its one write.
#include "app/preview.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/system_words.h"
#include "app/texts.h"
#include "host/console/placing.h"
#include "host/process/launch.h"
#include "host/process/process.h"
#include "host/system/clock.h"
#include "host/system/command_line.h"
#include "host/system/error_report.h"
#include "schedule/notes.h"
#include "schedule/preview.h"
#include "schedule/tail.h"
#include "util/date.h"

namespace quelb {
namespace {

constexpr std::string_view kOption = "--next";
constexpr int kDefaultCount = 7;
constexpr int kLargestCount = 1000;
constexpr std::string_view kUsage =
    "Usage: quelb --next[=N] [--from=YYYY-MM-DD] SCHEDULE [COMMAND...]";
constexpr std::string_view kFromOption = "--from";
// A misused --from is quoted back only when it is short enough to read.
constexpr size_t kLongestQuotedWord = 40;

enum PreviewStatus : int { kDatesListed = 0, kNoDateListed = 1, kCannotPreview = 2 };

// The count of --next=N: a whole number from 1 to 1000, digits alone, with any number of
// leading zeros.
std::optional<int> ReadCount(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size() - 1));
  if (digits.size() > 4) return std::nullopt;
  int count = 0;
  for (const char digit : digits) {
    if (digit < '0' || digit > '9') return std::nullopt;
    count = count * 10 + (digit - '0');
  }
  if (count < 1 || count > kLargestCount) return std::nullopt;
  return count;
}

// Whether a complaint about the command line is followed by the preview's usage line.
enum class UsageLine { kOmitted, kShown };

int Complain(const PreviewTarget& target, const std::string& message, UsageLine usage) {
  std::string text = "quelb: " + message + std::string(target.lineEnd);
  if (usage == UsageLine::kShown) text += std::string(kUsage) + std::string(target.lineEnd);
  target.errors->Write(text);
  return kCannotPreview;
}

// The first word of `line`, up to the first blank.
std::string_view FirstWord(std::string_view line) { return line.substr(0, line.find(' ')); }

// The date of a --from=YYYY-MM-DD word, where the list starts instead of today; `misused` when
// the word is there but names no date (told on the target's errors).
struct ListStart {
  std::optional<Date> from;
  size_t wordLength = 0;  // the --from word's, 0 without one
  bool misused = false;
};

ListStart ReadListStart(std::string_view rest, const PreviewTarget& target) {
  const std::string_view word = FirstWord(rest);
  if (word != kFromOption && !word.starts_with("--from=")) return {};
  const std::optional<Date> date = word.size() > kFromOption.size()
                                       ? ReadIsoDate(word.substr(kFromOption.size() + 1))
                                       : std::nullopt;
  if (date) return {date, word.size()};
  const std::string shown =
      word.size() <= kLongestQuotedWord ? "in " + Quoted(word, target.characters) + ", " : "";
  Complain(target,
           shown + "--from takes a real date written YYYY-MM-DD, from 0001-01-01 to 9999-12-31",
           UsageLine::kOmitted);
  return {std::nullopt, word.size(), true};
}

// The lines of a schedule that can be read, and the status they end with: the reading, the
// notes on its likely mistakes, then the dates from `start` on or why there are none.
int ListDates(const CommandTail& tail, const ScheduleReading& reading, CountWritten written,
              Date start, Date today, int count, const PreviewTarget& target) {
  const std::string lineEnd(target.lineEnd);
  std::string text = DescribeReading(reading, target.characters) + lineEnd;
  for (const std::string& note : LikelyMistakeNotes(tail, reading, written, target.characters)) {
    text += note + lineEnd;
  }
  int status = kDatesListed;
  if (!RunsOnSomeDay(reading)) {
    text += NeverRunsReason(reading, target.characters) + lineEnd;
    status = kNoDateListed;
  } else {
    const std::vector<Date> dates = NextRunDates(tail, start, count);
    for (const Date date : dates) {
      text += DateLine(date, date == today ? DateMark::kToday : DateMark::kOtherDay) + lineEnd;
    }
    if (static_cast<int>(dates.size()) < count) {
      text += "No later date: the calendar ends on 9999-12-31." + lineEnd;
    }
    if (dates.empty()) status = kNoDateListed;
  }
  if (PrintInformation(text, *target.output, *target.errors) != 0) return kNoDateListed;
  return status;
}

// What a run does, in the words of the one who tells it.
std::string_view StopsWith(Speaker speaker) {
  return speaker == Speaker::kPreview ? "a run would stop with " : "the run stops with ";
}

}  // namespace

std::string RunTimeErrorWords(int number) {
  return "run-time error " + std::to_string(number) + ", " +
         std::string(RunTimeErrorMessage(number));
}

std::string FaultMessage(const ScheduleReading& reading, Characters characters, Speaker speaker) {
  const std::string schedule = Quoted(reading.schedule, characters);
  switch (*reading.fault) {
    case DayOutcome::kShortMask:
      return schedule +
             " begins with Y or N, so it is read as a mask, and a mask needs seven days: " +
             std::string(StopsWith(speaker)) + RunTimeErrorWords(kIllegalFunctionCall);
    case DayOutcome::kMonthlyUsage:
      return schedule +
             " is too short for a monthly schedule (= and two characters for the day, then the "
             "command, as in =05 " +
             std::string(kSystemWords.script) + "): " +
             (speaker == Speaker::kPreview
                  ? "a run would print its usage text, " + std::string(texts::kMonthlyUsage) +
                        ", and run nothing"
                  : std::string("nothing is run"));
    default:
      return "the day field " + Quoted(reading.schedule.substr(1), characters) +
             " of a monthly schedule cannot be read as a number: " +
             std::string(StopsWith(speaker)) + RunTimeErrorWords(kTypeMismatch);
  }
}

std::string CommandTooLongMessage(size_t length, Speaker speaker) {
  return "the command is " + std::to_string(length) +
         " bytes long, and a run hands the interpreter at most " + std::to_string(kLongestCommand) +
         ": " + (speaker == Speaker::kPreview ? "on its days " : "") +
         std::string(StopsWith(speaker)) + RunTimeErrorWords(kIllegalFunctionCall);
}

std::string UnreadableClockMessage(Speaker speaker) {
  return "the clock gives no local date of the years 0001 to 9999 (check the system's clock and "
         "time zone): " +
         std::string(StopsWith(speaker)) + RunTimeErrorWords(kIllegalFunctionCall);
}

std::optional<int> PreviewSchedule(std::string_view rawTail, std::optional<Date> today,
                                   const PreviewTarget& target) {
  // The tail ends at a CR or NUL, and the option is its first word, up to the first blank.
  if (!rawTail.starts_with(kOption)) return std::nullopt;
  const std::string line = NormaliseTail(rawTail).asTyped;
  const std::string_view word = FirstWord(line);
  if (word != kOption && !word.starts_with("--next=")) return std::nullopt;

  const std::optional<int> count =
      word == kOption ? kDefaultCount : ReadCount(word.substr(kOption.size() + 1));
  if (!count) {
    return Complain(
        target,
        "in " + Quoted(word, target.characters) + ", N must be a whole number from 1 to 1000",
        UsageLine::kShown);
  }
  const CommandTail rest = NormaliseTail(std::string_view(line).substr(word.size()));
  const ListStart start = ReadListStart(rest.asTyped, target);
  if (start.misused) return kCannotPreview;
  const CommandTail tail = NormaliseTail(std::string_view(rest.asTyped).substr(start.wordLength));
  if (tail.text.empty()) return Complain(target, "--next needs a schedule", UsageLine::kShown);
  // A run reads the date before the schedule, and stops there.
  if (!today) {
    return Complain(target, UnreadableClockMessage(Speaker::kPreview), UsageLine::kOmitted);
  }

  const ScheduleReading reading = ReadSchedule(tail);
  if (reading.fault) {
    return Complain(target, FaultMessage(reading, target.characters, Speaker::kPreview),
                    UsageLine::kOmitted);
  }
  if (RunsOnSomeDay(reading) && reading.command.size() > kLongestCommand) {
    return Complain(target, CommandTooLongMessage(reading.command.size(), Speaker::kPreview),
                    UsageLine::kOmitted);
  }
  const CountWritten written =
      word == kOption ? CountWritten::kDefault : CountWritten::kAfterEquals;
  return ListDates(tail, reading, written, start.from.value_or(*today), *today, *count, target);
}

Repertoire QuotingRepertoire(std::string_view rawTail, EncodingQuery askEncoding) {
  if (!HasHighBytes(rawTail)) return Repertoire::kAsciiOnly;
  return askEncoding() == Encoding::kUtf8 ? Repertoire::kUtf8 : Repertoire::kAsciiOnly;
}

std::optional<int> PreviewIfAsked(std::span<const char* const> arguments,
                                  EncodingQuery askEncoding) {
  if (arguments.empty() || !std::string_view(arguments[0]).starts_with(kOption)) {
    return std::nullopt;
  }
  // A command line too long for the memory left is told as the preview tells it, until the
  // line shows that it asks for none.
  ChooseEndings(Endings::kPlainText);
  DescriptorWriter output(kStandardOutput);
  DescriptorWriter errors(kStandardError);
  const std::string rawTail = ReadRawTail(arguments);
  const PreviewTarget target{
      &output,
      &errors,
      TextLineEnd(),
      {QuotingRepertoire(rawTail, askEncoding), kSystemWords.notation},
  };
  const std::optional<int> status = PreviewSchedule(rawTail, ReadSystemDate(), target);
  if (!status) ChooseEndings(Endings::kReported);
  return status;
}

}  // namespace quelb
