// Lists of days: a word read from its end to its start, each position once, then walked from the
// start taking at each step the first way of writing a day that lets the rest be read.
#include "schedule/day_list.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace quelb {
namespace {

// Cron's second number for Sunday, after Saturday: 0-7 is the whole week, 5-7 Friday to Sunday.
constexpr int kCronSundayAfterSaturday = 7;

// A day written at a position of a word, and the position just after it; `digit` is the digit
// that wrote it, or none for a word. The day is Sunday 0 to Saturday 6, or 7 for cron's 7.
struct DayToken {
  int day;
  size_t end;
  bool digit;
};

// The ways a day can be written at one position: a day word's, the longest first, and a digit.
// At most one day word begins at a position, written with up to seven ends and a plural S after
// each, so sixteen is room enough.
class DayTokens {
 public:
  void Add(DayToken token) { tokens_[count_++] = token; }
  [[nodiscard]] const DayToken* begin() const { return tokens_.data(); }
  [[nodiscard]] const DayToken* end() const { return tokens_.data() + count_; }

 private:
  std::array<DayToken, 16> tokens_;  // the first `count_` of them written
  size_t count_ = 0;
};

bool IsLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool IsListSeparator(char c) {
  return std::string_view(",/+&;|.").find(c) != std::string_view::npos;
}

// The length of the range mark at `at` (MON-FRI, MON..FRI), 0 for none.
size_t RangeMarkAt(std::string_view word, size_t at) {
  if (word.substr(at).starts_with("..")) return 2;
  if (word.substr(at).starts_with("-")) return 1;
  return 0;
}

// A range as cron reads its 7: Sunday at the end of the week.
DayRange Normalised(DayRange range) {
  if (range.last == kCronSundayAfterSaturday) range.last = range.first == 0 ? 6 : 0;
  if (range.first == kCronSundayAfterSaturday) range.first = 0;
  return range;
}

// Reads one word as a list of days. Digits stand only at the start, after a separator or after a
// range mark, and alone, since 12 would otherwise be two days.
class DayListReader {
 public:
  explicit DayListReader(std::string_view word)
      : word_(word), readable_(2 * (word.size() + 1), false) {
    // Each position's answer needs only those after it.
    for (size_t at = word.size(); at-- > 0;) {
      for (const Digits digits : {Digits::kNo, Digits::kYes}) {
        readable_[Index(at, digits)] = StepAt(at, digits).has_value();
      }
    }
  }

  // The ranges as written, a cron 7 not yet made Sunday.
  [[nodiscard]] std::optional<DayList> Read() const {
    DayList list;
    size_t at = 0;
    Digits digits = Digits::kYes;
    for (;;) {
      const std::optional<Step> step = StepAt(at, digits);
      if (!step) return std::nullopt;
      list.ranges.push_back(step->range);
      if (step->digit) list.numbers = DayNumbers::kCron;
      at = step->end;
      if (at == word_.size()) return list;
      digits = IsListSeparator(word_[at]) ? Digits::kYes : Digits::kNo;
      if (digits == Digits::kYes) ++at;
    }
  }

 private:
  enum class Digits { kNo, kYes };

  // One day or range, where it ends, and whether a digit wrote it.
  struct Step {
    DayRange range;
    size_t end;
    bool digit;
  };

  static size_t Index(size_t at, Digits digits) {
    return 2 * at + (digits == Digits::kYes ? 1 : 0);
  }

  // The ways of writing a day at `at`: its three-letter word, followed by more of its name (TUES,
  // THURSDAY) and by a plural S (MONDAYS, WEDS), the longest first; then a digit standing alone.
  [[nodiscard]] DayTokens TokensAt(size_t at, Digits digits) const {
    DayTokens tokens;
    if (at >= word_.size()) return tokens;
    for (int day = 0; day < 7; ++day) {
      if (!BeginsWithDayWord(word_.substr(at), kDayWords[day])) continue;
      const std::string_view name = kDayNames[day];
      size_t end = at + kDayWordLength;
      for (size_t i = kDayWordLength;
           i < name.size() && end < word_.size() && word_[end] == UpperCaseLetter(name[i]); ++i) {
        ++end;
      }
      for (; end >= at + kDayWordLength; --end) {
        if (end < word_.size() && word_[end] == 'S') tokens.Add({day, end + 1, false});
        tokens.Add({day, end, false});
      }
    }
    const char c = word_[at];
    const bool alone = at + 1 == word_.size() || !IsLetterOrDigit(word_[at + 1]);
    if (digits == Digits::kYes && c >= '0' && c <= '7' && alone) {
      tokens.Add({c == '0' ? 0 : c - '0', at + 1, true});
    }
    return tokens;
  }

  // Whether what follows a day or a range can be read: the end of the word, a separator and a
  // list, or a list whose first day's word is written straight after it.
  [[nodiscard]] bool RestReadable(size_t at) const {
    if (at == word_.size()) return true;
    if (IsListSeparator(word_[at])) return readable_[Index(at + 1, Digits::kYes)];
    return readable_[Index(at, Digits::kNo)];
  }

  // The first way of writing a day or a range at `at` after which the rest can be read.
  [[nodiscard]] std::optional<Step> StepAt(size_t at, Digits digits) const {
    for (const DayToken first : TokensAt(at, digits)) {
      if (const size_t mark = RangeMarkAt(word_, first.end)) {
        for (const DayToken last : TokensAt(first.end + mark, Digits::kYes)) {
          if (RestReadable(last.end)) {
            return Step{{first.day, last.day}, last.end, first.digit || last.digit};
          }
        }
        continue;
      }
      if (RestReadable(first.end)) return Step{{first.day, first.day}, first.end, first.digit};
    }
    return std::nullopt;
  }

  std::string_view word_;
  std::vector<bool> readable_;  // by Index: whether a list can be read from there to the end
};

void Normalise(DayList& list) {
  for (DayRange& range : list.ranges) range = Normalised(range);
}

// The words that join days written apart into a list, and into a range.
constexpr std::string_view kListWords[] = {"AND", "&", ",", "+", "/"};
constexpr std::string_view kRangeWords[] = {"TO", "THROUGH", "THRU", "-", ".."};

bool IsOneOf(std::string_view word, std::span<const std::string_view> words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// How a word of days joins those before it.
enum class Join { kList, kRange };

void Append(DayList& days, const DayList& more, Join join) {
  auto next = more.ranges.begin();
  if (join == Join::kRange && !days.ranges.empty()) {
    days.ranges.back().last = next->last;
    ++next;
  }
  days.ranges.insert(days.ranges.end(), next, more.ranges.end());
  if (more.numbers == DayNumbers::kCron) days.numbers = DayNumbers::kCron;
}

}  // namespace

std::optional<DayList> ReadDayList(std::string_view word) {
  std::optional<DayList> list = DayListReader(word).Read();
  if (list) Normalise(*list);
  return list;
}

std::optional<DaysApart> ReadDaysApart(std::string_view line) {
  DaysApart apart;
  Join join = Join::kList;
  bool dayNeeded = true;  // at the first word, and after a joining word or a comma
  for (size_t at = 0;;) {
    const std::string_view word = NextWord(line, at);
    if (word.empty()) break;
    if (!dayNeeded) {
      const bool listWord = IsOneOf(word, kListWords);
      if (listWord || IsOneOf(word, kRangeWords)) {
        join = listWord ? Join::kList : Join::kRange;
        dayNeeded = true;
        continue;
      }
    }
    const bool comma = word.size() > 1 && word.back() == ',';
    const std::optional<DayList> list =
        DayListReader(comma ? word.substr(0, word.size() - 1) : word).Read();
    if (!list) break;
    Append(apart.days, *list, join);
    ++apart.dayWords;
    apart.end = at;
    dayNeeded = comma;
    join = Join::kList;
  }
  if (apart.dayWords == 0) return std::nullopt;
  Normalise(apart.days);
  return apart;
}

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

}  // namespace quelb
