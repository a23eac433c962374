// The schedule forms: the command tail read once into the schedule it names, a value that the
// run, the preview, the quiet run and the notes all take: its form (a day word, a day code, a
// seven-day Y/N mask, a monthly =dd field or =L for the last day of the month), the fields of
// that form and the command.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "schedule/tail.h"
#include "util/date.h"

namespace quelb {

// A mask holds one character for each day of the week, Sunday first.
inline constexpr size_t kMaskLength = 7;

// Only the first three letters of a day word count.
inline constexpr size_t kDayWordLength = 3;

// The day words from Sunday to Saturday, for which the day codes 1 to 7 stand: the first three
// letters of each day's name, upper-cased ("SUN" to "SAT"). Rows of fixed size, made when the
// program is compiled, so that the table needs no relocation at start-up.
struct DayWordTable {
  char words[7][4];
};
constexpr DayWordTable DayWordsOfTheNames() {
  DayWordTable table{};
  for (size_t day = 0; day < 7; ++day) {
    for (size_t letter = 0; letter < 3; ++letter) {
      table.words[day][letter] = UpperCaseLetter(kDayNames[day][letter]);
    }
  }
  return table;
}
inline constexpr DayWordTable kDayWordTable = DayWordsOfTheNames();
inline constexpr const auto& kDayWords = kDayWordTable.words;

// Whether a text begins with the three letters of a day word. Compared a letter at a time: a
// comparison of the library would bind memcmp, which a refusal otherwise never calls.
constexpr bool BeginsWithDayWord(std::string_view text, const char (&dayWord)[4]) {
  return text.size() >= kDayWordLength && text[0] == dayWord[0] && text[1] == dayWord[1] &&
         text[2] == dayWord[2];
}

// The days of the week a schedule runs on, Sunday first, as in a mask.
using Weekdays = std::array<bool, 7>;

enum class ScheduleForm {
  kDayWord,       // a word up to the first blank; its first three letters may name a weekday
  kDayCode,       // a digit from 1 to 7 alone, Sunday to Saturday
  kMask,          // seven characters, Sunday first; a Y runs on its day
  kMonthly,       // "=" and two characters read as a day of the month, then the command
  kMonthlyUsage,  // "=" with fewer than three characters after it: the form's usage text
};

// How a run reads the two characters of a monthly field.
enum class MonthDayReading {
  kNumber,      // a number, which matches the day of the month of the same value
  kLastDay,     // "L" and a blank: the last day of each month, the 28th to the 31st
  kUnreadable,  // no number at all: a type mismatch when it is judged
};

struct MonthDay {
  MonthDayReading reading = MonthDayReading::kNumber;
  double number = 0;  // of kNumber: a fraction, 0, a negative value or one above 31 is no day
};

// A tail read as a run reads it: everything the later stages know of the schedule.
struct Schedule {
  ScheduleForm form = ScheduleForm::kDayWord;
  // What the form reads, upper-cased: the day word or code, the mask's seven characters, or "="
  // and the monthly field; for the usage text, the whole tail.
  std::string text;
  Weekdays weekdays{};  // of a day word, a day code or a mask: the days it runs on
  MonthDay monthDay;    // of a monthly schedule: its field as read
  // The command as the interpreter is handed it, cut from the tail as typed; empty for the
  // usage text.
  std::string command;
};

// The schedule of a tail; none for a mask shorter than seven days, which is an illegal function
// call.
std::optional<Schedule> ReadSchedule(const CommandTail& tail);

// The day of the month, 1 to 31, that a monthly field names; none for a field that names none.
std::optional<int> DayOfMonthNamed(const MonthDay& monthDay);

// The two characters of a monthly schedule's field, as typed in upper case.
std::string_view MonthDayField(const Schedule& schedule);

}  // namespace quelb
