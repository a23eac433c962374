// Notes on likely mistakes: the places where a tail is read, exactly as a run reads it, in a way
// its writer probably did not mean (several days in one day word, a mask that is no mask, a
// monthly day run into its command, a count of dates taken for the schedule). Each is decided
// here as a value, with what the program does there and the form that does what was likely
// meant; the description words it.
#pragma once

#include <optional>
#include <vector>

#include "schedule/forms.h"

namespace quelb {

// How the count of dates was asked for: `--next` alone, which lists its default count and may
// have been meant to take the next word as the count; `--next=N`; or not at all, as by a quiet
// run, which lists no dates.
enum class CountWritten { kDefault, kAfterEquals, kNone };

// Days from `first` to `last`, Sunday 0 to Saturday 6, round the end of the week when `last`
// comes before `first` (FRI-MON); a single day when they are the same.
struct DayRange {
  int first;
  int last;
};

enum class MistakeKind {
  kSeveralDaysInOneWord,  // MON,THU, MON-FRI, MONTHU, 2-6: a day word lists days of its own
  kLongDayWord,           // MONX: longer than three letters, and no way of writing its day
  kNoMask,                // YES BACKUP, NYNNNNNN x: more than Y and N, or no blank after it
  kMonthlyDayRunIn,       // =1.5 x, =123 x: the command begins right after the field
  kLastDayWritten,        // =LAST x, =LASTDAY x, =END x: the last day is written =L
  kCountAsSchedule,       // --next 3 MON x: the count of dates taken for a day code
};

struct LikelyMistake {
  MistakeKind kind = MistakeKind::kNoMask;
  std::optional<int> dayRead;         // the weekday a day word or code names, Sunday 0
  Weekdays daysMeant{};               // of several days in one word: the days it lists
  std::vector<DayRange> rangesMeant;  // and the days and ranges as it lists them
  std::optional<int> dayOfMonth;      // of a monthly day run in: the day its field names
};

// Each likely mistake in a schedule without a fault, in the order the notes tell them; none for
// a schedule that is plainly meant.
std::vector<LikelyMistake> LikelyMistakes(const Schedule& schedule, CountWritten count);

}  // namespace quelb
