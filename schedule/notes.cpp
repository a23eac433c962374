// The likely mistakes, each told apart by the very form a run reads the tail in.
#include "schedule/notes.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "schedule/verdict.h"

namespace quelb {
namespace {

// The one weekday a day word's first three letters name, when they name one.
std::optional<int> DayReadOf(const Weekdays& weekdays) {
  const auto* found = std::find(weekdays.begin(), weekdays.end(), true);
  if (found == weekdays.end()) return std::nullopt;
  return static_cast<int>(found - weekdays.begin());
}

// The line a run read the schedule from, upper-cased: the schedule's word, the blank that ends a
// day word, and the command, which begins at `commandStart`.
struct LineRead {
  std::string text;
  size_t commandStart = 0;
};

LineRead LineOf(const Schedule& schedule) {
  const std::string_view blank = schedule.form == ScheduleForm::kMonthly ? "" : " ";
  return {schedule.text + std::string(blank) + UpperCaseLetters(schedule.command),
          schedule.text.size() + blank.size()};
}

// The command as typed that follows the blank after position `end` of the line: the command
// meant when the schedule meant runs to `end`.
std::string CommandAfter(const Schedule& schedule, const LineRead& line, size_t end) {
  const size_t from = end + 1 - line.commandStart;
  return from < schedule.command.size() ? schedule.command.substr(from) : std::string();
}

struct IntentWord {
  std::string_view word;
  Intent intent;
};

// The words people write for when a command is to run, rather than a day.
constexpr IntentWord kIntentWords[] = {
    {"DAILY", Intent::kEveryDay},     {"@DAILY", Intent::kEveryDay},
    {"@MIDNIGHT", Intent::kEveryDay}, {"EVERYDAY", Intent::kEveryDay},
    {"EVERY", Intent::kEveryDay},     {"ALL", Intent::kEveryDay},
    {"*", Intent::kEveryDay},         {"NIGHTLY", Intent::kEveryDay},
    {"WEEKDAY", Intent::kWeekdays},   {"WEEKDAYS", Intent::kWeekdays},
    {"WORKDAY", Intent::kWeekdays},   {"WORKDAYS", Intent::kWeekdays},
    {"WEEKEND", Intent::kWeekends},   {"WEEKENDS", Intent::kWeekends},
    {"WEEKLY", Intent::kWeekly},      {"@WEEKLY", Intent::kWeekly},
    {"MONTHLY", Intent::kMonthly},    {"@MONTHLY", Intent::kMonthly},
};

// After EVERY or ALL: the word that says what every one is (EVERY DAY, ALL WEEKDAYS).
constexpr IntentWord kEveryWords[] = {
    {"DAY", Intent::kEveryDay},     {"DAYS", Intent::kEveryDay},
    {"NIGHT", Intent::kEveryDay},   {"NIGHTS", Intent::kEveryDay},
    {"WEEKDAY", Intent::kWeekdays}, {"WEEKDAYS", Intent::kWeekdays},
    {"WORKDAY", Intent::kWeekdays}, {"WORKDAYS", Intent::kWeekdays},
    {"WEEKEND", Intent::kWeekends}, {"WEEKENDS", Intent::kWeekends},
    {"WEEK", Intent::kWeekly},      {"MONTH", Intent::kMonthly},
};

std::optional<Intent> IntentOf(std::string_view word, std::span<const IntentWord> words) {
  for (const IntentWord& intent : words) {
    if (intent.word == word) return intent.intent;
  }
  return std::nullopt;
}

Weekdays DaysOfIntent(Intent intent) {
  constexpr int kMonday = 1;
  constexpr int kFriday = 5;
  constexpr int kSaturday = 6;
  Weekdays days{};
  switch (intent) {
    case Intent::kEveryDay:
      days.fill(true);
      break;
    case Intent::kWeekdays:
      std::fill(days.begin() + kMonday, days.begin() + kFriday + 1, true);
      break;
    case Intent::kWeekends:
      days[0] = days[kSaturday] = true;
      break;
    case Intent::kWeekly:
    case Intent::kMonthly:
    case Intent::kDaysNamed:
      break;
  }
  return days;
}

// After EVERY or ALL, what every one is: a word for it (EVERY DAY, ALL WEEKDAYS) or days (EVERY
// MONDAY), with the command after it; nothing when the command begins with neither.
void ReadWhatEveryNames(const Schedule& schedule, LikelyMistake& mistake) {
  const LineRead line = LineOf(schedule);
  const std::string_view rest = std::string_view(line.text).substr(line.commandStart);
  if (const std::optional<Intent> each = IntentOf(FirstWord(rest), kEveryWords)) {
    mistake.intent = each;
    mistake.daysMeant = DaysOfIntent(*each);
    mistake.commandMeant = CommandAfter(schedule, line, line.commandStart + FirstWord(rest).size());
  } else if (const std::optional<DaysApart> days = ReadDaysApart(rest)) {
    mistake.intent = Intent::kDaysNamed;
    mistake.daysMeant = DaysOf(days->days.ranges);
    mistake.rangesMeant = days->days.ranges;
    mistake.numbers = days->days.numbers;
    mistake.commandMeant = CommandAfter(schedule, line, line.commandStart + days->end);
  }
}

// A word of intent as the schedule (DAILY, WEEKDAYS, MONTHLY, the mask NIGHTLY), or EVERY or
// ALL and what follows it (EVERY DAY, EVERY MONDAY), where a day word or a mask was meant.
std::optional<LikelyMistake> IntentMistake(const Schedule& schedule) {
  const std::optional<Intent> intent = IntentOf(schedule.text, kIntentWords);
  if (!intent) return std::nullopt;
  LikelyMistake mistake{.kind = MistakeKind::kWordOfIntent,
                        .dayRead = DayReadOf(schedule.weekdays),
                        .daysMeant = DaysOfIntent(*intent),
                        .intent = intent};
  const bool every = schedule.text == "EVERY" || schedule.text == "ALL";
  if (every && !schedule.command.empty()) ReadWhatEveryNames(schedule, mistake);
  return mistake;
}

// The day of a mask of digits or letters at `position`, read from Sunday or from Monday.
enum class FirstDay { kSunday, kMonday };
int DayAt(size_t position, FirstDay first) {
  return static_cast<int>(first == FirstDay::kSunday ? position : (position + 1) % 7);
}

// The days of a mask of day letters written from `first` (SMTWTFS from Sunday, MTWTFSS from
// Monday), a dash, point or underscore for a day it leaves out; none when the word is no such
// mask or marks no day.
std::optional<Weekdays> DayLettersFrom(std::string_view word, FirstDay first) {
  const std::string_view letters = first == FirstDay::kSunday ? "SMTWTFS" : "MTWTFSS";
  Weekdays days{};
  for (size_t i = 0; i < kMaskLength; ++i) {
    if (word[i] == letters[i]) {
      days[DayAt(i, first)] = true;
    } else if (std::string_view("-._").find(word[i]) == std::string_view::npos) {
      return std::nullopt;
    }
  }
  if (DayReadOf(days) == std::nullopt) return std::nullopt;
  return days;
}

// A mask as other programs write one: the days' letters (MTWTF--, -M-W-F-) or 1 and 0
// (1010100), where this program reads a day word that names no day.
std::optional<LikelyMistake> MaskOfOtherHabitMistake(const Schedule& schedule) {
  const std::string& word = schedule.text;
  if (word.size() != kMaskLength) return std::nullopt;
  if (word.find_first_not_of("01") == std::string::npos) {
    Weekdays fromSunday{};
    Weekdays fromMonday{};
    for (size_t i = 0; i < kMaskLength; ++i) {
      fromSunday[DayAt(i, FirstDay::kSunday)] = word[i] == '1';
      fromMonday[DayAt(i, FirstDay::kMonday)] = word[i] == '1';
    }
    if (DayReadOf(fromSunday) == std::nullopt) return std::nullopt;
    LikelyMistake mistake{.kind = MistakeKind::kMaskOfDigits, .daysMeant = fromSunday};
    if (fromMonday != fromSunday) mistake.daysFromMonday = fromMonday;
    return mistake;
  }
  const std::optional<Weekdays> fromSunday = DayLettersFrom(word, FirstDay::kSunday);
  const std::optional<Weekdays> fromMonday = DayLettersFrom(word, FirstDay::kMonday);
  // Only the last letter, S, stands in both: then the word does not tell its first day.
  if (fromSunday.has_value() == fromMonday.has_value()) return std::nullopt;
  return LikelyMistake{.kind = MistakeKind::kMaskOfDayLetters,
                       .daysMeant = fromSunday ? *fromSunday : *fromMonday};
}

// Days written apart: the schedule's word, then words of days in the command (MON WED FRI x,
// MON TO FRI x, MON MON,THU), which a run takes for the command.
std::optional<LikelyMistake> DaysApartMistake(const Schedule& schedule) {
  if (schedule.command.empty()) return std::nullopt;
  const LineRead line = LineOf(schedule);
  const std::optional<DaysApart> apart = ReadDaysApart(line.text);
  if (!apart || apart->dayWords < 2) return std::nullopt;
  return LikelyMistake{.kind = MistakeKind::kDaysWrittenApart,
                       .dayRead = DayReadOf(schedule.weekdays),
                       .daysMeant = DaysOf(apart->days.ranges),
                       .rangesMeant = apart->days.ranges,
                       .numbers = apart->days.numbers,
                       .commandMeant = CommandAfter(schedule, line, apart->end)};
}

// A day word that names other days than a run reads in it (MON,THU, MON-FRI, MONTHU, 1-5, 0),
// or one longer than three letters that is no way of writing its own day (MONX). A digit from
// 1 to 7 alone is this program's own day code.
std::optional<LikelyMistake> DayWordListMistake(const Schedule& schedule) {
  if (schedule.form == ScheduleForm::kDayCode) return std::nullopt;
  const std::optional<int> dayRead = DayReadOf(schedule.weekdays);
  if (std::optional<DayList> listed = ReadDayList(schedule.text)) {
    const Weekdays days = DaysOf(listed->ranges);
    if (days == schedule.weekdays) return std::nullopt;
    return LikelyMistake{.kind = MistakeKind::kSeveralDaysInOneWord,
                         .dayRead = dayRead,
                         .daysMeant = days,
                         .rangesMeant = std::move(listed->ranges),
                         .numbers = listed->numbers};
  }
  if (!dayRead || schedule.text.size() <= kDayWordLength) return std::nullopt;
  return LikelyMistake{.kind = MistakeKind::kLongDayWord, .dayRead = dayRead};
}

// The one likely mistake of a day word or code, the first of its kinds that it shows. Days
// written apart are not looked for after a count taken for the schedule, whose note tells what
// the words after it are.
std::optional<LikelyMistake> DayWordMistake(const Schedule& schedule, bool countTaken) {
  if (schedule.form != ScheduleForm::kDayWord && schedule.form != ScheduleForm::kDayCode) {
    return std::nullopt;
  }
  if (auto mistake = IntentMistake(schedule)) return mistake;
  if (auto mistake = MaskOfOtherHabitMistake(schedule)) return mistake;
  if (!countTaken) {
    if (auto mistake = DaysApartMistake(schedule)) return mistake;
  }
  return DayWordListMistake(schedule);
}

// A mask that is a word of intent (NIGHTLY), that holds more than Y and N (YES BACKUP), or whose
// command does not begin after a blank (NYNNNNNN x).
std::optional<LikelyMistake> MaskMistake(const Schedule& schedule) {
  if (schedule.form != ScheduleForm::kMask) return std::nullopt;
  if (auto mistake = IntentMistake(schedule)) return mistake;
  const bool onlyYAndN = schedule.text.find_first_not_of("YN") == std::string::npos;
  const bool blankFirst = schedule.command.empty() || schedule.command[0] == ' ';
  if (onlyYAndN && blankFirst) return std::nullopt;
  return LikelyMistake{.kind = MistakeKind::kNoMask};
}

// The days of the month a word names after its "=", one or several joined by commas (=15,
// =1,15, =L): none when it names no such days.
std::optional<std::vector<MonthDay>> MonthDaysOf(std::string_view word) {
  if (!word.starts_with('=')) return std::nullopt;
  std::vector<MonthDay> days;
  for (size_t at = 1;;) {
    if (word.substr(at).starts_with('L')) {
      days.push_back({MonthDayReading::kLastDay});
      ++at;
    } else {
      int day = 0;
      const size_t start = at;
      for (; at < word.size() && at < start + 2 && word[at] >= '0' && word[at] <= '9'; ++at) {
        day = 10 * day + (word[at] - '0');
      }
      if (day < 1 || day > 31) return std::nullopt;
      days.push_back({MonthDayReading::kNumber, static_cast<double>(day)});
    }
    if (at == word.size()) return days;
    if (word[at] != ',') return std::nullopt;
    ++at;
  }
}

// The words for the last day of the month that the monthly form reads as a field and a command.
constexpr std::string_view kLastDayWords[] = {"=LAST", "=LASTDAY", "=END"};

// The words that join monthly days written apart (=15 AND =30).
constexpr std::string_view kMonthDayJoins[] = {"AND", "&", ","};

// A monthly day whose command begins with more days of the month (=15 =30 x), which a run takes
// for the command.
std::optional<LikelyMistake> MonthlyDaysApartMistake(const Schedule& schedule) {
  if (!RunsOnSomeDay(schedule)) return std::nullopt;
  const LineRead read = LineOf(schedule);
  const std::string& line = read.text;
  LikelyMistake mistake{.kind = MistakeKind::kMonthlyDaysApart};
  size_t daysEnd = 0;
  for (size_t at = 0;;) {
    const std::string_view word = NextWord(line, at);
    if (word.empty()) break;
    const bool join = !mistake.monthDaysMeant.empty() &&
                      std::find(std::begin(kMonthDayJoins), std::end(kMonthDayJoins), word) !=
                          std::end(kMonthDayJoins);
    if (join) continue;
    const std::optional<std::vector<MonthDay>> days = MonthDaysOf(word);
    if (!days) break;
    mistake.monthDaysMeant.insert(mistake.monthDaysMeant.end(), days->begin(), days->end());
    daysEnd = at;
  }
  if (mistake.monthDaysMeant.size() < 2) return std::nullopt;
  mistake.commandMeant = CommandAfter(schedule, read, daysEnd);
  return mistake;
}

// A monthly day whose command does not begin after a blank (=1.5 x, =1,15 x, =123 x), among them
// the last day written out (=LAST x); or, when it does, one followed by more days (=15 =30 x).
std::optional<LikelyMistake> MonthlyMistake(const Schedule& schedule) {
  if (schedule.form != ScheduleForm::kMonthly) return std::nullopt;
  // "=5 x" is the day 5, and "=L x" the last day, the blank inside the field.
  if (schedule.text[2] == ' ' || schedule.command.starts_with(' ')) {
    return MonthlyDaysApartMistake(schedule);
  }
  const LineRead line = LineOf(schedule);
  const std::string_view word = FirstWord(line.text);
  for (const std::string_view lastDay : kLastDayWords) {
    if (word == lastDay) return LikelyMistake{.kind = MistakeKind::kLastDayWritten};
  }
  LikelyMistake mistake{.kind = MistakeKind::kMonthlyDayRunIn,
                        .dayOfMonth = DayOfMonthNamed(schedule.monthDay)};
  if (std::optional<std::vector<MonthDay>> days = MonthDaysOf(word); days && days->size() > 1) {
    mistake.monthDaysMeant = std::move(*days);
    mistake.commandMeant = CommandAfter(schedule, line, word.size());
  }
  return mistake;
}

// A word that plainly is a schedule of its own: days (MON, MONDAY, MON-FRI, 3), a mask of
// seven Y or N, or a monthly day (=5, =15, =L).
bool IsScheduleWord(std::string_view word) {
  if (ReadDayList(word) || word == "=L") return true;
  if (word.size() == kMaskLength && word.find_first_not_of("YN") == std::string_view::npos) {
    return true;
  }
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  return word.size() >= 2 && word.size() <= 3 && word[0] == '=' &&
         std::all_of(word.begin() + 1, word.end(), digit);
}

// `--next 3 MON x`: the count meant for --next read as the schedule, a schedule as the command.
std::optional<LikelyMistake> CountMistake(const Schedule& schedule, CountWritten count) {
  if (count != CountWritten::kDefault) return std::nullopt;
  if (schedule.form != ScheduleForm::kDayWord && schedule.form != ScheduleForm::kDayCode) {
    return std::nullopt;
  }
  const std::string& word = schedule.text;
  if (word.size() != 1 || word[0] < '1' || word[0] > '9') return std::nullopt;
  const std::string command = UpperCaseLetters(schedule.command);
  if (!IsScheduleWord(FirstWord(command))) return std::nullopt;
  return LikelyMistake{.kind = MistakeKind::kCountAsSchedule,
                       .dayRead = DayReadOf(schedule.weekdays)};
}

}  // namespace

std::vector<LikelyMistake> LikelyMistakes(const Schedule& schedule, CountWritten count) {
  std::vector<LikelyMistake> mistakes;
  std::optional<LikelyMistake> countMistake = CountMistake(schedule, count);
  const bool countTaken = countMistake.has_value();
  for (std::optional<LikelyMistake> mistake :
       {std::move(countMistake), DayWordMistake(schedule, countTaken), MaskMistake(schedule),
        MonthlyMistake(schedule)}) {
    if (mistake) mistakes.push_back(std::move(*mistake));
  }
  return mistakes;
}

}  // namespace quelb
