// The likely mistakes, each told apart by the very form a run reads the tail in.
#include "schedule/notes.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace quelb {
namespace {

constexpr size_t kDayWordLength = 3;

// A day written inside a day word, by its word, its name or its code (0 Sunday to 6 Saturday),
// and the position just after it.
struct DayToken {
  int day;
  size_t end;
};

bool IsLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// A day code stands alone: a digit between separators.
std::optional<DayToken> DayCodeAt(std::string_view word, size_t at) {
  if (word[at] < '1' || word[at] > '7') return std::nullopt;
  if (at + 1 < word.size() && IsLetterOrDigit(word[at + 1])) return std::nullopt;
  return DayToken{word[at] - '1', at + 1};
}

// The ways a day can be written at `at`: its three-letter word, followed by more of its name
// (TUES, THURSDAY) and by a plural S (MONDAYS, WEDS); the longest first.
std::vector<DayToken> DayWordsAt(std::string_view word, size_t at) {
  std::vector<DayToken> tokens;
  for (int day = 0; day < 7; ++day) {
    if (word.substr(at, kDayWordLength) != kDayWords[day]) continue;
    const std::string name = UpperCaseLetters(kDayNames[day]);
    size_t end = at + kDayWordLength;
    for (size_t i = kDayWordLength; i < name.size() && end < word.size() && word[end] == name[i];
         ++i) {
      ++end;
    }
    for (; end >= at + kDayWordLength; --end) {
      if (end < word.size() && word[end] == 'S') tokens.push_back({day, end + 1});
      tokens.push_back({day, end});
    }
  }
  return tokens;
}

bool IsListSeparator(char c) {
  return std::string_view(",/+&;|.").find(c) != std::string_view::npos;
}

// The length of the range mark at `at` (MON-FRI, MON..FRI), 0 for none.
size_t RangeMarkAt(std::string_view word, size_t at) {
  if (word.substr(at).starts_with("..")) return 2;
  if (word.substr(at).starts_with("-")) return 1;
  return 0;
}

// Reads a word as a list of days and ranges of days, such as MON,THU, MON-FRI, MONTHU or 2-6,
// trying each way a day can be written until the whole word is read. Codes stand only at the
// start, after a separator or after a range mark, since 12 would otherwise be two days.
class DayListReader {
 public:
  explicit DayListReader(std::string_view word)
      : word_(word), failed_(2 * (word.size() + 1), false) {}

  std::optional<std::vector<DayRange>> Read() { return ListFrom(0, CodesAllowed::kYes); }

 private:
  enum class CodesAllowed { kNo, kYes };

  [[nodiscard]] std::vector<DayToken> TokensAt(size_t at, CodesAllowed codes) const {
    if (at >= word_.size()) return {};
    std::vector<DayToken> tokens = DayWordsAt(word_, at);
    if (codes == CodesAllowed::kYes) {
      if (const auto code = DayCodeAt(word_, at)) tokens.push_back(*code);
    }
    return tokens;
  }

  // What follows a day or a range: the end of the word, a separator and the next day, or the
  // next day's word written straight after it.
  std::optional<std::vector<DayRange>> RestFrom(size_t at) {
    if (at == word_.size()) return std::vector<DayRange>{};
    if (IsListSeparator(word_[at])) return ListFrom(at + 1, CodesAllowed::kYes);
    return ListFrom(at, CodesAllowed::kNo);
  }

  std::optional<std::vector<DayRange>> WithRest(DayRange range, size_t at) {
    std::optional<std::vector<DayRange>> rest = RestFrom(at);
    if (rest) rest->insert(rest->begin(), range);
    return rest;
  }

  std::optional<std::vector<DayRange>> ListFrom(size_t at, CodesAllowed codes) {
    // A position that failed once fails again, whatever came before it.
    const size_t seen = 2 * at + (codes == CodesAllowed::kYes ? 1 : 0);
    if (failed_[seen]) return std::nullopt;
    for (const DayToken first : TokensAt(at, codes)) {
      if (const size_t mark = RangeMarkAt(word_, first.end)) {
        for (const DayToken last : TokensAt(first.end + mark, CodesAllowed::kYes)) {
          if (auto list = WithRest({first.day, last.day}, last.end)) return list;
        }
        continue;
      }
      if (auto list = WithRest({first.day, first.day}, first.end)) return list;
    }
    failed_[seen] = true;
    return std::nullopt;
  }

  std::string_view word_;
  std::vector<bool> failed_;
};

// The days of a list of days and ranges, Sunday first.
Weekdays DaysOf(const std::vector<DayRange>& ranges) {
  Weekdays days{};
  for (const DayRange range : ranges) {
    for (int day = range.first;; day = (day + 1) % 7) {
      days[day] = true;
      if (day == range.last) break;
    }
  }
  return days;
}

// The one weekday a day word's first three letters name, when they name one.
std::optional<int> DayReadOf(const Weekdays& weekdays) {
  const auto* found = std::find(weekdays.begin(), weekdays.end(), true);
  if (found == weekdays.end()) return std::nullopt;
  return static_cast<int>(found - weekdays.begin());
}

// A day word that names other days than a run reads in it (MON,THU, MON-FRI, MONTHU, 2-6),
// or one longer than three letters that is no way of writing its own day (MONX).
std::optional<LikelyMistake> DayWordMistake(const Schedule& schedule) {
  if (schedule.form != ScheduleForm::kDayWord && schedule.form != ScheduleForm::kDayCode) {
    return std::nullopt;
  }
  const std::optional<int> dayRead = DayReadOf(schedule.weekdays);
  if (std::optional<std::vector<DayRange>> listed = DayListReader(schedule.text).Read()) {
    const Weekdays days = DaysOf(*listed);
    if (days == schedule.weekdays) return std::nullopt;
    return LikelyMistake{.kind = MistakeKind::kSeveralDaysInOneWord,
                         .dayRead = dayRead,
                         .daysMeant = days,
                         .rangesMeant = std::move(*listed)};
  }
  if (!dayRead || schedule.text.size() <= kDayWordLength) return std::nullopt;
  return LikelyMistake{.kind = MistakeKind::kLongDayWord, .dayRead = dayRead};
}

// A mask that holds more than Y and N (YES BACKUP), or whose command does not begin after a
// blank (NYNNNNNN x, NIGHTLY.SH).
std::optional<LikelyMistake> MaskMistake(const Schedule& schedule) {
  if (schedule.form != ScheduleForm::kMask) return std::nullopt;
  const bool onlyYAndN = schedule.text.find_first_not_of("YN") == std::string::npos;
  const bool blankFirst = schedule.command.empty() || schedule.command[0] == ' ';
  if (onlyYAndN && blankFirst) return std::nullopt;
  return LikelyMistake{.kind = MistakeKind::kNoMask};
}

// The words for the last day of the month that the monthly form reads as a field and a command.
constexpr std::string_view kLastDayWords[] = {"=LAST", "=LASTDAY", "=END"};

// A monthly day whose command does not begin after a blank (=1.5 x, =1,15 x, =123 x), among them
// the last day written out (=LAST x).
std::optional<LikelyMistake> MonthlyMistake(const Schedule& schedule) {
  if (schedule.form != ScheduleForm::kMonthly) return std::nullopt;
  // "=5 x" is the day 5, and "=L x" the last day, the blank inside the field.
  if (schedule.text[2] == ' ' || schedule.command.starts_with(' ')) return std::nullopt;
  const std::string line = schedule.text + UpperCaseLetters(schedule.command);
  const std::string_view word = std::string_view(line).substr(0, line.find(' '));
  for (const std::string_view lastDay : kLastDayWords) {
    if (word == lastDay) return LikelyMistake{.kind = MistakeKind::kLastDayWritten};
  }
  return LikelyMistake{.kind = MistakeKind::kMonthlyDayRunIn,
                       .dayOfMonth = DayOfMonthNamed(schedule.monthDay)};
}

// A word that plainly is a schedule of its own: days (MON, MONDAY, MON-FRI, 3), a mask of
// seven Y or N, or a monthly day (=5, =15, =L).
bool IsScheduleWord(std::string_view word) {
  if (DayListReader(word).Read() || word == "=L") return true;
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
  if (!IsScheduleWord(std::string_view(command).substr(0, command.find(' ')))) {
    return std::nullopt;
  }
  return LikelyMistake{.kind = MistakeKind::kCountAsSchedule,
                       .dayRead = DayReadOf(schedule.weekdays)};
}

}  // namespace

std::vector<LikelyMistake> LikelyMistakes(const Schedule& schedule, CountWritten count) {
  std::vector<LikelyMistake> mistakes;
  for (std::optional<LikelyMistake> mistake :
       {CountMistake(schedule, count), DayWordMistake(schedule), MaskMistake(schedule),
        MonthlyMistake(schedule)}) {
    if (mistake) mistakes.push_back(std::move(*mistake));
  }
  return mistakes;
}

}  // namespace quelb
