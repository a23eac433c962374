// Notes on likely mistakes: the places where a tail is read, exactly as a run reads it, in a way
// its writer probably did not mean (several days in one day word or written apart, a word of
// intent, a mask of another habit, cron's day numbers, a mask that is no mask, a monthly day run
// into its command, a count of dates taken for the schedule). Each is decided here as a value,
// with what the program does there and the form that does what was likely meant; the
// description words it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "schedule/day_list.h"
#include "schedule/forms.h"

namespace quelb {

// How the count of dates was asked for: `--next` alone, which lists its default count and may
// have been meant to take the next word as the count; `--next=N`; or not at all, as by a quiet
// run, which lists no dates.
enum class CountWritten { kDefault, kAfterEquals, kNone };

enum class MistakeKind {
  kSeveralDaysInOneWord,  // MON,THU, MON-FRI, MONTHU, 1-5, 0: a day word lists days of its own
  kDaysWrittenApart,      // MON WED FRI x, MON TO FRI x: the command begins with more days
  kWordOfIntent,          // DAILY, WEEKDAYS, MONTHLY, NIGHTLY: a word for when, not a day
  kMaskOfDayLetters,      // MTWTF--, -M-W-F-: each day's letter or a dash
  kMaskOfDigits,          // 1010100: a 1 or a 0 for each day
  kLongDayWord,           // MONX: longer than three letters, and no way of writing its day
  kNoMask,                // YES BACKUP, NYNNNNNN x: more than Y and N, or no blank after it
  kMonthlyDayRunIn,       // =1.5 x, =123 x, =1,15 x: the command begins right after the field
  kMonthlyDaysApart,      // =15 =30 x: the command begins with another day of the month
  kLastDayWritten,        // =LAST x, =LASTDAY x, =END x: the last day is written =L
  kCountAsSchedule,       // --next 3 MON x: the count of dates taken for a day code
};

// What a word of intent asks for.
enum class Intent {
  kEveryDay,   // DAILY, EVERYDAY, EVERY, ALL, *, @DAILY, NIGHTLY
  kWeekdays,   // WEEKDAYS, WORKDAYS: Monday to Friday
  kWeekends,   // WEEKENDS: Sunday and Saturday
  kWeekly,     // WEEKLY, @WEEKLY: one day a week, whichever it is
  kMonthly,    // MONTHLY, @MONTHLY: one day a month, whichever it is
  kDaysNamed,  // EVERY MONDAY: the days named after it
};

struct LikelyMistake {
  MistakeKind kind = MistakeKind::kNoMask;
  std::optional<int> dayRead;  // the weekday a day word or code names, Sunday 0
  // The days probably meant: those a word or words of days list, those a word of intent names,
  // or those a mask of other habits marks, read from Sunday.
  Weekdays daysMeant{};
  std::vector<DayRange> rangesMeant;            // of days listed: the days and ranges as written
  DayNumbers numbers = DayNumbers::kNamesOnly;  // of days listed: whether digits were among them
  std::optional<Intent> intent;                 // of a word of intent
  std::optional<Weekdays> daysFromMonday;       // of a mask of digits: other days, read from Monday
  std::vector<MonthDay> monthDaysMeant;         // of monthly days apart or listed in one field
  std::optional<int> dayOfMonth;                // of a monthly day run in: the day its field names
  // Where the schedule meant is written over more than its word: the command after it, as
  // typed; empty when nothing follows.
  std::string commandMeant;
};

// Each likely mistake in a schedule without a fault, in the order the notes tell them; none for
// a schedule that is plainly meant.
std::vector<LikelyMistake> LikelyMistakes(const Schedule& schedule, CountWritten count);

}  // namespace quelb
