// The schedule forms: the tail read into its schedule, as a day word, a day code, a mask or a
// monthly field, with the days each names and the command.
#include "schedule/forms.h"

#include <gtest/gtest.h>

#include <string>

#include "schedule/tail.h"
#include "schedule/weekday.h"

namespace quelb {

void PrintTo(ScheduleForm form, std::ostream* out) {
  constexpr const char* kNames[] = {"day word", "day code", "mask", "monthly", "monthly usage"};
  *out << kNames[static_cast<int>(form)];
}

namespace {

// The days a schedule names, written as a mask (Sunday first), "day N" of the month, "last day",
// "none" for a monthly field that names no day and "unreadable" for one that is no number.
std::string DaysOf(const Schedule& schedule) {
  if (schedule.form == ScheduleForm::kMonthly || schedule.form == ScheduleForm::kMonthlyUsage) {
    if (schedule.monthDay.reading == MonthDayReading::kUnreadable) return "unreadable";
    if (schedule.monthDay.reading == MonthDayReading::kLastDay) return "last day";
    const std::optional<int> day = DayOfMonthNamed(schedule.monthDay);
    return day ? "day " + std::to_string(*day) : "none";
  }
  std::string mask;
  for (const bool day : schedule.weekdays) mask += day ? 'Y' : 'N';
  return mask;
}

TEST(ReadSchedule, FormTextDaysAndCommand) {
  struct Case {
    std::string typed;
    ScheduleForm form;
    std::string text;
    std::string days;
    std::string command;
  };
  constexpr ScheduleForm kWord = ScheduleForm::kDayWord;
  constexpr ScheduleForm kCode = ScheduleForm::kDayCode;
  constexpr ScheduleForm kMask = ScheduleForm::kMask;
  constexpr ScheduleForm kMonthly = ScheduleForm::kMonthly;
  constexpr ScheduleForm kUsage = ScheduleForm::kMonthlyUsage;
  const Case cases[] = {
      // Masks: the first seven characters, Y for a day; the command everything after them.
      {"NYNNNNN BACKUP", kMask, "NYNNNNN", "NYNNNNN", " BACKUP"},
      {"YNNNNNN BACKUP", kMask, "YNNNNNN", "YNNNNNN", " BACKUP"},
      {"NNNNNNN", kMask, "NNNNNNN", "NNNNNNN", ""},
      {"YYYYYYY", kMask, "YYYYYYY", "YYYYYYY", ""},
      {"YES BACKUP", kMask, "YES BAC", "YNNNNNN", "KUP"},
      {"NXNNNNY BACKUP", kMask, "NXNNNNY", "NNNNNNY", " BACKUP"},
      {"nynnnnn backup.sh", kMask, "NYNNNNN", "NYNNNNN", " backup.sh"},
      {"ynnnnnn Backup", kMask, "YNNNNNN", "YNNNNNN", " Backup"},
      {"NYNYNYN  x", kMask, "NYNYNYN", "NYNYNYN", "  x"},
      // Day words: up to the first blank; only the first three letters name the day.
      {"MON BACKUP DAILY", kWord, "MON", "NYNNNNN", "BACKUP DAILY"},
      {"MON   BACKUP", kWord, "MON", "NYNNNNN", "  BACKUP"},
      {"MON", kWord, "MON", "NYNNNNN", ""},
      {"MON ", kWord, "MON", "NYNNNNN", ""},
      {"monday Backup", kWord, "MONDAY", "NYNNNNN", "Backup"},
      {"Saturday! x", kWord, "SATURDAY!", "NNNNNNY", "x"},
      {"   MON BACKUP", kWord, "MON", "NYNNNNN", "BACKUP"},
      {"mon Backup.SH -v", kWord, "MON", "NYNNNNN", "Backup.SH -v"},
      {"MON\tBACKUP X", kWord, "MON\tBACKUP", "NYNNNNN", "X"},
      {"MON\tBACKUP", kWord, "MON\tBACKUP", "NYNNNNN", ""},
      {"MO BACKUP", kWord, "MO", "NNNNNNN", "BACKUP"},
      {"FIR x", kWord, "FIR", "NNNNNNN", "x"},
      {"", kWord, "", "NNNNNNN", ""},
      // Day codes: a digit from 1 to 7 alone.
      {"1 x", kCode, "1", "YNNNNNN", "x"},
      {"2 BACKUP", kCode, "2", "NYNNNNN", "BACKUP"},
      {"7 x", kCode, "7", "NNNNNNY", "x"},
      {"12 x", kWord, "12", "NNNNNNN", "x"},
      {"8 x", kWord, "8", "NNNNNNN", "x"},
      {"0 x", kWord, "0", "NNNNNNN", "x"},
      {"2X x", kWord, "2X", "NNNNNNN", "x"},
      {"2\tx", kWord, "2\tX", "NNNNNNN", ""},
      // Monthly: "=", two characters of field, the command from the fourth character on.
      {"=15 BACKUP", kMonthly, "=15", "day 15", " BACKUP"},
      {"=15BACKUP", kMonthly, "=15", "day 15", "BACKUP"},
      {"=15X", kMonthly, "=15", "day 15", "X"},
      {"=5 x", kMonthly, "=5 ", "day 5", "x"},
      {"= 5 x", kMonthly, "= 5", "day 5", " x"},
      {"=&7 x", kMonthly, "=&7", "day 7", " x"},
      {"=15 tar cf x.Tar", kMonthly, "=15", "day 15", " tar cf x.Tar"},
      {"==15 x", kMonthly, "==1", "none", "5 x"},
      {"=32 x", kMonthly, "=32", "none", " x"},
      {"=.5 x", kMonthly, "=.5", "none", " x"},
      {"=00 x", kMonthly, "=00", "none", " x"},
      {"=%5 x", kMonthly, "=%5", "unreadable", " x"},
      {"= % x", kMonthly, "= %", "unreadable", " x"},
      {"=+&x", kMonthly, "=+&", "unreadable", "x"},
      // "L" and a blank: the last day of the month; any other field of an L reads as before.
      {"=L x", kMonthly, "=L ", "last day", "x"},
      {"=l Backup.sh", kMonthly, "=L ", "last day", "Backup.sh"},
      {"=L  x", kMonthly, "=L ", "last day", " x"},
      {"=LX x", kMonthly, "=LX", "none", " x"},
      {"=L\tx", kMonthly, "=L\t", "none", "x"},
      {"=LAST x", kMonthly, "=LA", "none", "ST x"},
      {"= L x", kMonthly, "= L", "none", " x"},
      // Too short for a field and a command: the usage text, which shows the whole tail.
      {"=15", kUsage, "=15", "none", ""},
      {"=", kUsage, "=", "none", ""},
      {"=ab", kUsage, "=AB", "none", ""},
      {"= ", kUsage, "= ", "none", ""},
      {"=L", kUsage, "=L", "none", ""},
      {"=l ", kUsage, "=L ", "none", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case: " + c.typed);
    const std::optional<Schedule> schedule = ReadSchedule(NormaliseTail(c.typed));
    ASSERT_TRUE(schedule.has_value());
    EXPECT_EQ(schedule->form, c.form);
    EXPECT_EQ(schedule->text, c.text);
    EXPECT_EQ(DaysOf(*schedule), c.days);
    EXPECT_EQ(schedule->command, c.command);
  }
}

TEST(ReadSchedule, AMaskShorterThanSevenDaysIsNoSchedule) {
  for (const char* typed : {"YNN", "Y ECHO", "y echo", "N", "YNNNNN", "  nynnnn"}) {
    EXPECT_FALSE(ReadSchedule(NormaliseTail(typed)).has_value()) << "case: " << typed;
  }
}

TEST(ReadSchedule, EachDayWordAndCodeNamesItsDayFromSunday) {
  // Only the letter at a day's place names it, and the day counted from Sunday is the reckoning's
  // weekday index turned round.
  const char* const names[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                               "Thursday", "Friday", "Saturday"};
  for (int day = 0; day < 7; ++day) {
    SCOPED_TRACE(names[day]);
    std::string onlyThisDay = "NNNNNNN RUN";
    onlyThisDay[day] = 'Y';
    for (const std::string& typed :
         {onlyThisDay, std::string(names[day]) + " RUN", std::to_string(day + 1) + " RUN"}) {
      Weekdays want{};
      want[day] = true;
      EXPECT_EQ(ReadSchedule(NormaliseTail(typed))->weekdays, want) << typed;
    }
  }
  struct Index {
    WeekdayIndex index;
    int fromSunday;
  };
  for (const Index i : {Index{0, 5}, {1, 6}, {2, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 4}}) {
    EXPECT_EQ(DayFromSunday(i.index), i.fromSunday) << "index " << i.index;
  }
}

}  // namespace
}  // namespace quelb
