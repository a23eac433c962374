// The schedule forms: which form a tail is in, where its fields and its command lie, and the
// days its fields name.
#include "schedule/forms.h"

#include <algorithm>

#include "schedule/number.h"

namespace quelb {
namespace {

// The mask's letters for the days, and everything after the seventh as the command.
Schedule ReadMask(const CommandTail& tail) {
  Schedule schedule{ScheduleForm::kMask, tail.text.substr(0, kMaskLength)};
  for (size_t day = 0; day < kMaskLength; ++day) schedule.weekdays[day] = tail.text[day] == 'Y';
  schedule.command = tail.asTyped.substr(kMaskLength);
  return schedule;
}

// The last day of the month: "L" and a blank, as the field of "=L backup.sh" is. Read as a
// number, it would be 0, a day that never comes.
constexpr std::string_view kLastDayField = "L ";

// "=", the field of two characters, and the command from the fourth character on; a tail too
// short for a field and a command is the usage text's.
Schedule ReadMonthly(const CommandTail& tail) {
  if (tail.text.size() < 4) return {ScheduleForm::kMonthlyUsage, tail.text};
  Schedule schedule{ScheduleForm::kMonthly, tail.text.substr(0, 3)};
  const std::string_view field = MonthDayField(schedule);
  if (field == kLastDayField) {
    schedule.monthDay = {MonthDayReading::kLastDay};
  } else if (const std::optional<double> number = ReadNumber(field)) {
    schedule.monthDay = {MonthDayReading::kNumber, *number};
  } else {
    schedule.monthDay = {MonthDayReading::kUnreadable};
  }
  schedule.command = tail.asTyped.substr(3);
  return schedule;
}

// The word runs up to the first blank; the command is everything after that blank. A digit from
// 1 to 7 alone is a day code; the first three letters of any other word name the weekday whose
// name begins with them, if any. The blank is looked for by std::find: string::find would bind
// memchr, which a refusal otherwise never calls.
Schedule ReadDayWord(const CommandTail& tail) {
  const size_t blank = std::find(tail.text.begin(), tail.text.end(), ' ') - tail.text.begin();
  Schedule schedule{ScheduleForm::kDayWord, tail.text.substr(0, blank)};
  if (blank < tail.text.size()) schedule.command = tail.asTyped.substr(blank + 1);
  const std::string& word = schedule.text;
  if (word.size() == 1 && word[0] >= '1' && word[0] <= '7') {
    schedule.form = ScheduleForm::kDayCode;
    schedule.weekdays[word[0] - '1'] = true;
    return schedule;
  }
  for (size_t day = 0; day < schedule.weekdays.size(); ++day) {
    schedule.weekdays[day] = BeginsWithDayWord(word, kDayWords[day]);
  }
  return schedule;
}

}  // namespace

std::optional<Schedule> ReadSchedule(const CommandTail& tail) {
  const char first = tail.text.empty() ? '\0' : tail.text[0];
  if (first == 'Y' || first == 'N') {
    if (tail.text.size() < kMaskLength) return std::nullopt;
    return ReadMask(tail);
  }
  if (first == '=') return ReadMonthly(tail);
  return ReadDayWord(tail);
}

std::optional<int> DayOfMonthNamed(const MonthDay& monthDay) {
  const double number = monthDay.number;
  if (monthDay.reading != MonthDayReading::kNumber || !(number >= 1 && number <= 31)) {
    return std::nullopt;
  }
  const int day = static_cast<int>(number);
  if (day != number) return std::nullopt;
  return day;
}

std::string_view MonthDayField(const Schedule& schedule) {
  return std::string_view(schedule.text).substr(1, 2);
}

}  // namespace quelb
