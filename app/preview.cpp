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
#include "schedule/forms.h"
#include "schedule/notes.h"
#include "schedule/run_dates.h"
#include "schedule/tail.h"
#include "schedule/verdict.h"
#include "util/date.h"

namespace quelb {
namespace {

constexpr std::string_view kOption = "--next";
constexpr int kDefaultCount = 7;
constexpr int kLargestCount = 1000;
constexpr std::string_view kFromOption = "--from";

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
  std::string text = std::string(texts::kLineOpening) + message + std::string(target.lineEnd);
  if (usage == UsageLine::kShown) {
    text += std::string(texts::kPreviewUsage) + std::string(target.lineEnd);
  }
  target.errors->Write(text);
  return kCannotPreview;
}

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
  Complain(target, texts::BadFromMessage(word, target.characters), UsageLine::kOmitted);
  return {std::nullopt, word.size(), true};
}

// The lines of a schedule that can be read, and the status they end with: the reading, the
// notes on its likely mistakes, then the dates from `start` on or why there are none.
int ListDates(const Schedule& schedule, CountWritten written, Date start, Date today, int count,
              const PreviewTarget& target) {
  const std::string lineEnd(target.lineEnd);
  std::string text = DescribeReading(schedule, target.characters) + lineEnd;
  const std::vector<LikelyMistake> mistakes = LikelyMistakes(schedule, written);
  for (const std::string& note : LikelyMistakeNotes(schedule, mistakes, target.characters)) {
    text += note + lineEnd;
  }
  int status = kDatesListed;
  if (!RunsOnSomeDay(schedule)) {
    text += NeverRunsReason(schedule, mistakes, target.characters) + lineEnd;
    status = kNoDateListed;
  } else {
    const std::vector<Date> dates = NextRunDates(schedule, start, count);
    for (const Date date : dates) {
      text += DateLine(date, date == today ? DateMark::kToday : DateMark::kOtherDay) + lineEnd;
    }
    if (static_cast<int>(dates.size()) < count) {
      text += std::string(texts::kCalendarEnds) + lineEnd;
    }
    if (dates.empty()) status = kNoDateListed;
  }
  if (PrintInformation(text, *target.output, *target.errors) != 0) return kNoDateListed;
  return status;
}

}  // namespace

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
    return Complain(target, texts::BadCountMessage(word, target.characters), UsageLine::kShown);
  }
  const CommandTail rest = NormaliseTail(std::string_view(line).substr(word.size()));
  const ListStart start = ReadListStart(rest.asTyped, target);
  if (start.misused) return kCannotPreview;
  const CommandTail tail = NormaliseTail(std::string_view(rest.asTyped).substr(start.wordLength));
  if (tail.text.empty()) {
    return Complain(target, std::string(texts::kNeedsASchedule), UsageLine::kShown);
  }
  // A run reads the date before the schedule, and stops there.
  if (!today) {
    return Complain(target, texts::UnreadableClockMessage(texts::Speaker::kPreview),
                    UsageLine::kOmitted);
  }

  const std::optional<Schedule> schedule = ReadSchedule(tail);
  if (const std::optional<ScheduleFault> fault = FaultOf(schedule)) {
    return Complain(
        target, texts::FaultMessage(*fault, tail.text, target.characters, texts::Speaker::kPreview),
        UsageLine::kOmitted);
  }
  if (RunsOnSomeDay(*schedule) && schedule->command.size() > kLongestCommand) {
    return Complain(
        target, texts::CommandTooLongMessage(schedule->command.size(), texts::Speaker::kPreview),
        UsageLine::kOmitted);
  }
  const CountWritten written =
      word == kOption ? CountWritten::kDefault : CountWritten::kAfterEquals;
  return ListDates(*schedule, written, start.from.value_or(*today), *today, *count, target);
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
