// Days as people write them where a schedule names one: a list or range of days in one word
// (MON,THU, MON-FRI, MONTHU, 1-5) and days written apart over several words (MON WED FRI,
// MON TO FRI, MON AND WED). Each word is read in time in proportion to its length, without
// trying one way after another, so that no tail, however long, is slow to read.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "schedule/forms.h"

namespace quelb {

// Days from `first` to `last`, Sunday 0 to Saturday 6, round the end of the week when `last`
// comes before `first` (FRI-MON); a single day when they are the same.
struct DayRange {
  int first;
  int last;
  bool operator==(const DayRange&) const = default;
};

// Whether a list names days by digits, which are read as cron numbers the days: 0 or 7 Sunday,
// 1 Monday to 6 Saturday. (A digit alone as the schedule is this program's day code instead,
// 1 Sunday to 7 Saturday.)
enum class DayNumbers { kNamesOnly, kCron };

struct DayList {
  std::vector<DayRange> ranges;  // as written, in order
  DayNumbers numbers = DayNumbers::kNamesOnly;
};

// The days of a whole word (upper-cased) written as one list: days by their words, their names,
// short forms and plurals (MON, MONDAY, TUES, WEDS, MONDAYS) or digits 0 to 7 standing alone,
// joined by a separator (, / + & ; | .), by nothing between two words (MONTHU), or into ranges
// by - or ..; none when the word is no such list.
std::optional<DayList> ReadDayList(std::string_view word);

// Days written apart at the start of `line` (upper-cased, words between blanks): words that are
// lists of days, one after another or joined by a word of their own (AND, &, a comma, TO,
// THROUGH, THRU, - or ..), a comma at a word's end joining it to the next.
struct DaysApart {
  DayList days;
  size_t dayWords = 0;  // the words of days read
  size_t end = 0;       // where the last word of days ends in `line`
};

// The days written at the start of `line` for as long as its words are days; none when its first
// word is none.
std::optional<DaysApart> ReadDaysApart(std::string_view line);

// The days of a list of ranges, Sunday first.
Weekdays DaysOf(const std::vector<DayRange>& ranges);

}  // namespace quelb
