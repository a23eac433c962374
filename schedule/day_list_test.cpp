// Lists of days as people write them: each way of writing a day, the joins between them, cron's
// digits, and words long enough that trying one reading after another would never end.
#include "schedule/day_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelb {
namespace {

using Ranges = std::vector<DayRange>;
constexpr DayNumbers kNames = DayNumbers::kNamesOnly;
constexpr DayNumbers kCron = DayNumbers::kCron;

TEST(ReadDayList, EachWayOfWritingAListOfDays) {
  struct Case {
    std::string word;
    Ranges ranges;
    DayNumbers numbers;
  };
  const Case cases[] = {
      {"MON", {{1, 1}}, kNames},
      {"MONDAYS", {{1, 1}}, kNames},
      {"MON,THU", {{1, 1}, {4, 4}}, kNames},
      {"MON/THU+SAT", {{1, 1}, {4, 4}, {6, 6}}, kNames},
      {"MON-FRI", {{1, 5}}, kNames},
      {"MON..FRI", {{1, 5}}, kNames},
      {"FRI-MON", {{5, 1}}, kNames},
      {"MONTHU", {{1, 1}, {4, 4}}, kNames},
      // A name's end may also be the next day's start: the reading that takes the whole word.
      {"MONDAYSAT", {{1, 1}, {6, 6}}, kNames},
      {"TUESAT", {{2, 2}, {6, 6}}, kNames},
      {"THURSFRI", {{4, 4}, {5, 5}}, kNames},
      {"WEDSSUN", {{3, 3}, {0, 0}}, kNames},
      {"TUESDAY-THURSDAY", {{2, 4}}, kNames},
      // Digits are cron's: 0 or 7 Sunday, 7 closing a range as the end of the week.
      {"1-5", {{1, 5}}, kCron},
      {"0", {{0, 0}}, kCron},
      {"7", {{0, 0}}, kCron},
      {"0-7", {{0, 6}}, kCron},
      {"5-7", {{5, 0}}, kCron},
      {"7-2", {{0, 2}}, kCron},
      {"1,3,5", {{1, 1}, {3, 3}, {5, 5}}, kCron},
      {"MON,3", {{1, 1}, {3, 3}}, kCron},
      {"SUN-3", {{0, 3}}, kCron},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case: " + c.word);
    const std::optional<DayList> list = ReadDayList(c.word);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->ranges, c.ranges);
    EXPECT_EQ(list->numbers, c.numbers);
  }
}

TEST(ReadDayList, NoneForAWordThatIsNoList) {
  // A digit stands alone, at the start, after a separator or after a range mark.
  for (const char* word :
       {"", "MO", "MONX", "MON,", "MON-", ",MON", "MON,,THU", "12", "1MON", "MON1", "8", "1-8",
        "MON--FRI", "SUNDAY.SH", "MONITOR", "WED-REPORT", "MON...FRI"}) {
    EXPECT_FALSE(ReadDayList(word)) << "case: " << word;
  }
}

// Every position of a word read once: a word of 120,000 bytes is read, where reading a day at a
// time by calling down for the rest ran out of stack, and one that fails only at its last byte
// is refused without trying each way of reading what came before.
TEST(ReadDayList, ALongWordIsReadInOnePass) {
  std::string mondays;
  for (int i = 0; i < 40000; ++i) mondays += "MON";
  const std::optional<DayList> list = ReadDayList(mondays);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->ranges.size(), 40000U);
  EXPECT_FALSE(ReadDayList(mondays + "X"));

  std::string names;
  for (int i = 0; i < 6000; ++i) names += "MONDAYSAT";
  EXPECT_TRUE(ReadDayList(names));
  EXPECT_FALSE(ReadDayList(names + "URDAYX"));
}

TEST(ReadDaysApart, WordsOfDaysAndTheWordsThatJoinThem) {
  struct Case {
    std::string line;
    Ranges ranges;
    size_t dayWords;
    size_t end;
  };
  const Case cases[] = {
      {"MON", {{1, 1}}, 1, 3},
      {"MON X", {{1, 1}}, 1, 3},
      {"MON WED FRI X", {{1, 1}, {3, 3}, {5, 5}}, 3, 11},
      {"MON TO FRI X", {{1, 5}}, 2, 10},
      {"MON THROUGH FRI", {{1, 5}}, 2, 15},
      {"MON THRU FRI X", {{1, 5}}, 2, 12},
      {"MON - FRI X", {{1, 5}}, 2, 9},
      {"MON .. FRI X", {{1, 5}}, 2, 10},
      {"MON AND WED X", {{1, 1}, {3, 3}}, 2, 11},
      {"MON & WED X", {{1, 1}, {3, 3}}, 2, 9},
      {"MON , WED X", {{1, 1}, {3, 3}}, 2, 9},
      {"MON, WED, FRI X", {{1, 1}, {3, 3}, {5, 5}}, 3, 13},
      {"MON  WED   X", {{1, 1}, {3, 3}}, 2, 8},
      {"MON MON,THU", {{1, 1}, {1, 1}, {4, 4}}, 2, 11},
      {"MON-WED FRI", {{1, 3}, {5, 5}}, 2, 11},
      {"SAT TO MON-WED", {{6, 3}}, 2, 14},
      {"3 5 X", {{3, 3}, {5, 5}}, 2, 3},
      {"0 TO 7", {{0, 6}}, 2, 6},
      // A joining word or a comma that no day follows is the command's.
      {"MON AND X", {{1, 1}}, 1, 3},
      {"MON TO", {{1, 1}}, 1, 3},
      {"MON, X", {{1, 1}}, 1, 4},
      {"MON AND AND WED", {{1, 1}}, 1, 3},
      {"MON -X", {{1, 1}}, 1, 3},
      {"MON SUNDAY.SH", {{1, 1}}, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case: " + c.line);
    const std::optional<DaysApart> apart = ReadDaysApart(c.line);
    ASSERT_TRUE(apart);
    EXPECT_EQ(apart->days.ranges, c.ranges);
    EXPECT_EQ(apart->dayWords, c.dayWords);
    EXPECT_EQ(apart->end, c.end);
  }
  for (const char* line : {"", "X MON", "AND MON", "TO FRI", "MONITOR MON"}) {
    EXPECT_FALSE(ReadDaysApart(line)) << "case: " << line;
  }
}

TEST(DaysOf, EachDayOfEachRangeRoundTheWeek) {
  EXPECT_EQ(DaysOf({}), Weekdays{});
  EXPECT_EQ(DaysOf({{1, 5}}), (Weekdays{false, true, true, true, true, true, false}));
  EXPECT_EQ(DaysOf({{5, 1}}), (Weekdays{true, true, false, false, false, true, true}));
  EXPECT_EQ(DaysOf({{3, 3}, {0, 0}}), (Weekdays{true, false, false, true, false, false, false}));
  EXPECT_EQ(DaysOf({{0, 6}}), (Weekdays{true, true, true, true, true, true, true}));
}

}  // namespace
}  // namespace quelb
