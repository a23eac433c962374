// The verdict: the request judged against today. On an event day the event is to run;
// otherwise the verdict says why not. Decides only: printing and running belong to the
// program's dispatch.
#pragma once

#include <string>
#include <string_view>

#include "schedule/forms.h"
#include "schedule/tail.h"
#include "util/date.h"

namespace quelb {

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
      const char c = kDayNames[day][letter];
      table.words[day][letter] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
  }
  return table;
}
inline constexpr DayWordTable kDayWordTable = DayWordsOfTheNames();
inline constexpr const auto& kDayWords = kDayWordTable.words;

enum class VerdictKind {
  kRunEvent,            // today is the requested weekday
  kNotToday,            // a weekday or mask that is not today
  kMonthlyUsage,        // "=" with fewer than three characters after it
  kRunMonthlyEvent,     // today is the requested day of the month
  kNotThisDay,          // another day of the month
  kUnreadableMonthDay,  // a day-of-month field that cannot be read as a number: a type mismatch
};

struct Verdict {
  VerdictKind kind = VerdictKind::kNotToday;
  std::string requestedDay;   // after the day codes 1-7 became SUN-SAT
  bool outOfRange = false;    // a mask whose letter for today is not Y
  std::string eventCommand;   // as typed; in the monthly form what follows the field
  std::string monthDayField;  // the two characters after "="
  std::string tail;           // the whole upper-cased tail, for the monthly usage message
};

// What the request means today. Decides only: prints and runs nothing.
Verdict JudgeRequest(const ScheduleRequest& request, const CommandTail& tail,
                     std::string_view todayName, std::string_view dayText);

}  // namespace quelb
