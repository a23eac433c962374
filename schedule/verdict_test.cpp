// The verdict: what a schedule means on a date, for every form and every day-of-month field, and
// what it means on every date alike.
#include "schedule/verdict.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "schedule/forms.h"
#include "schedule/tail.h"

namespace quelb {
namespace {

// Runs typed tails through NormaliseTail and ReadSchedule and judges the result on date facts set
// by hand, so that reading and judging are tested together. Tables pin chosen tails, while a sweep
// holds two-byte monthly fields against ExpectedOutcome, a second statement of the rules that
// calls none of the tested code. FactsOf is checked on known dates and FaultOf on chosen tails;
// RunsOnSomeDay is held against a search through the verdicts themselves.
constexpr WeekdayIndex kMonday = 3;

// JudgedOn's callers compare these names, not the enum values, so each kind needs a name of its
// own: two kinds sharing one would pass for each other.
const char* KindName(VerdictKind kind) {
  switch (kind) {
    case VerdictKind::kRunEvent:
      return "run event";
    case VerdictKind::kNotToday:
      return "not today";
    case VerdictKind::kMonthlyUsage:
      return "monthly usage";
    case VerdictKind::kRunMonthlyEvent:
      return "run monthly event";
    case VerdictKind::kNotThisDay:
      return "not this day";
    case VerdictKind::kUnreadableMonthDay:
      return "type mismatch";
  }
  return "?";
}

// A tail that gives no schedule yields a text no verdict has, so the comparison fails instead of
// an empty optional being dereferenced.
std::string JudgedOn(std::string_view typed, DateFacts facts) {
  const std::optional<Schedule> schedule = ReadSchedule(NormaliseTail(typed));
  if (!schedule) return "no schedule";
  return KindName(JudgeSchedule(*schedule, facts));
}

TEST(JudgeSchedule, TailsJudgedOnMondayThe15th) {
  struct Case {
    std::string typed;
    VerdictKind kind;
  };
  // Monday is the second day from Sunday, so the code 2 and a mask with Y in second place both
  // run. A monthly field is the two characters after "=": "=15BACKUP" is day 15 with its command
  // straight after, while "=15" has no third character and gets the usage verdict.
  const Case cases[] = {
      {"MON BACKUP", VerdictKind::kRunEvent},
      {"MONDAY BACKUP", VerdictKind::kRunEvent},
      {"2 BACKUP", VerdictKind::kRunEvent},
      {"mon BACKUP", VerdictKind::kRunEvent},
      {"MON", VerdictKind::kRunEvent},
      {"MO BACKUP", VerdictKind::kNotToday},
      {"1 BACKUP", VerdictKind::kNotToday},
      {"7 BACKUP", VerdictKind::kNotToday},
      {"TUESDAY X", VerdictKind::kNotToday},
      {"12 X", VerdictKind::kNotToday},
      {"8 X", VerdictKind::kNotToday},
      {"2X X", VerdictKind::kNotToday},
      {"NYNNNNN BACKUP", VerdictKind::kRunEvent},
      {"YNNNNNN BACKUP", VerdictKind::kNotToday},
      {"", VerdictKind::kNotToday},
      {"=15 BACKUP", VerdictKind::kRunMonthlyEvent},
      {"=15BACKUP", VerdictKind::kRunMonthlyEvent},
      {"=16 BACKUP", VerdictKind::kNotThisDay},
      {"=15X", VerdictKind::kRunMonthlyEvent},
      {"=15", VerdictKind::kMonthlyUsage},
      {"=", VerdictKind::kMonthlyUsage},
      {"=ab", VerdictKind::kMonthlyUsage},
      {"=5 BACKUP", VerdictKind::kNotThisDay},
      {"=%5 BACKUP", VerdictKind::kUnreadableMonthDay},
      // A monthly schedule never matches a weekday, whatever its command.
      {"=MO x", VerdictKind::kNotThisDay},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JudgedOn(c.typed, {kMonday, 15}), KindName(c.kind)) << "case: " << c.typed;
  }
  // The table refuses this same tail on the 15th; here only the day differs.
  EXPECT_EQ(JudgedOn("=5 BACKUP", {kMonday, 5}), KindName(VerdictKind::kRunMonthlyEvent));
}

TEST(JudgeSchedule, TheLastDayOfTheMonthWhicheverDayItIs) {
  struct Case {
    std::string typed;
    DateFacts facts;
    VerdictKind kind;
  };
  // Day 28 appears both as the last day and not: "=L x" must follow the flag alone, and "=28 x"
  // the number alone.
  const Case cases[] = {
      {"=L x", {kMonday, 28, true}, VerdictKind::kRunMonthlyEvent},
      {"=L x", {kMonday, 29, true}, VerdictKind::kRunMonthlyEvent},
      {"=L x", {kMonday, 30, true}, VerdictKind::kRunMonthlyEvent},
      {"=L x", {kMonday, 31, true}, VerdictKind::kRunMonthlyEvent},
      {"=l x", {kMonday, 31, true}, VerdictKind::kRunMonthlyEvent},
      {"=L x", {kMonday, 28, false}, VerdictKind::kNotThisDay},
      {"=L x", {kMonday, 30, false}, VerdictKind::kNotThisDay},
      {"=L x", {kMonday, 1, false}, VerdictKind::kNotThisDay},
      // Any other field of an L is read as a number, as it always was: 0, which is no day.
      {"=LX x", {kMonday, 31, true}, VerdictKind::kNotThisDay},
      {"=L\tx", {kMonday, 31, true}, VerdictKind::kNotThisDay},
      {"=LAST x", {kMonday, 31, true}, VerdictKind::kNotThisDay},
      {"=L", {kMonday, 31, true}, VerdictKind::kMonthlyUsage},
      // A day of the month is the same day whether or not it is the last.
      {"=31 x", {kMonday, 31, true}, VerdictKind::kRunMonthlyEvent},
      {"=28 x", {kMonday, 28, false}, VerdictKind::kRunMonthlyEvent},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JudgedOn(c.typed, c.facts), KindName(c.kind))
        << "case: " << c.typed << " on day " << c.facts.day
        << (c.facts.lastDayOfMonth ? ", the last" : "");
  }
}

// What a two-character day-of-month field means, stated from the rules of the field alone:
// the day it matches (0 for none), or a type mismatch.
struct FieldOutcome {
  // When set, the sweep expects a mismatch on every day and does not look at the day below.
  bool typeMismatch = false;
  // The sweep's days start at 1, so 0 never matches.
  int day = 0;
};

bool IsDecimalDigit(char byte) { return byte >= '0' && byte <= '9'; }
bool IsDayDigit(char byte) { return byte >= '1' && byte <= '9'; }
bool IsBlankTabOrLineFeed(char byte) { return byte == ' ' || byte == '\t' || byte == '\n'; }
// Upper-case letters suffice, as the sweep leaves the lower-case ones out.
bool IsNumberStart(char byte) {
  return std::string_view("+-.ED&").find(byte) != std::string_view::npos;
}

FieldOutcome ExpectedOutcome(char first, char second) {
  // Run-time error 13.
  if (first == '%') return {true, 0};
  // A digit before the % is no mismatch: "5%" goes on to the single-digit rule and gives 5, and
  // "0%" names no day.
  if ((IsBlankTabOrLineFeed(first) || IsNumberStart(first)) && second == '%') return {true, 0};
  // Blanks are not included here: "+&" is a mismatch, but " &" merely names no day.
  if (IsNumberStart(first) && second == '&') return {true, 0};
  // A day from 10 to 31: its own two digits (and any other pair of digits not led by 0
  // matches nothing).
  if (IsDayDigit(first) && IsDecimalDigit(second)) {
    // "31" gives 3 * 10 + 1 = 31 and is kept; "45" becomes 0. Returning here matters, since the
    // next rule would take "45" for day 4.
    const int value = (first - '0') * 10 + (second - '0');
    return {false, value <= 31 ? value : 0};
  }
  // A day from 1 to 9.
  if (IsDayDigit(first)) return {false, first - '0'};
  // A minus or a point is not among these, so "05", "+5" and " 5" all mean 5, while "-5" and ".5"
  // match nothing.
  const bool leadsTheDigit = first == '0' || first == '+' || IsBlankTabOrLineFeed(first);
  if (leadsTheDigit && IsDayDigit(second)) return {false, second - '0'};
  // "&7" is day 7, but "&8" names no day.
  if (first == '&' && second >= '1' && second <= '7') return {false, second - '0'};
  return {};
}

// Taking an unsigned char keeps bytes from 0x80 up at two digits; a negative char would be widened
// and print as a longer number.
std::string Hex(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

TEST(JudgeSchedule, EveryTwoByteMonthlyFieldOnEveryDayOfTheMonth) {
  std::vector<char> bytes;
  // The counter is an int because an unsigned char could never pass 0xFF and the loop would not
  // end. Leaving out CR and a to z makes 228 bytes, hence 51,984 fields. The field is later
  // compared with the typed bytes, which holds only for bytes that reading leaves unchanged.
  for (int byte = 0x01; byte <= 0xFF; ++byte) {
    if (byte != '\r' && !(byte >= 'a' && byte <= 'z')) bytes.push_back(static_cast<char>(byte));
  }
  constexpr int kMaxFailures = 20;
  int failures = 0;
  for (const char first : bytes) {
    for (const char second : bytes) {
      const std::string field{first, second};
      const std::optional<Schedule> schedule = ReadSchedule(NormaliseTail("=" + field + " X"));
      // Stops the test here, as the lines below dereference the schedule.
      ASSERT_TRUE(schedule.has_value());
      const FieldOutcome want = ExpectedOutcome(first, second);
      for (int day = 1; day <= 31; ++day) {
        // The last-day flag keeps its default, false. That is why the field "L " fits
        // ExpectedOutcome's answer of no day; with the flag set it would run.
        const VerdictKind verdict = JudgeSchedule(*schedule, {kMonday, day});
        const VerdictKind wantKind = want.typeMismatch ? VerdictKind::kUnreadableMonthDay
                                     : want.day == day ? VerdictKind::kRunMonthlyEvent
                                                       : VerdictKind::kNotThisDay;
        // Also checks where the tail is split: "=15 X" must give back the field "15" and the
        // command " X", with its space.
        const bool textsRight = MonthDayField(*schedule) == field && schedule->command == " X";
        if (verdict == wantKind && textsRight) continue;
        ADD_FAILURE() << "case: field " << Hex(first) << " " << Hex(second) << " on day " << day
                      << ": got " << KindName(verdict) << ", want " << KindName(wantKind)
                      << "; field \"" << MonthDayField(*schedule) << "\", command \""
                      << schedule->command << "\"";
        // Leaves all three loops at once, so that one broken rule does not print a report for
        // thousands of cases.
        if (++failures == kMaxFailures) return;
      }
    }
  }
}

TEST(FactsOf, TheWeekdayIndexTheDayOfTheMonthAndWhetherItIsTheLast) {
  struct Case {
    Date date;
    DateFacts facts;
  };
  // 15 February 2027 counts 740,361 days for the year, 31 for January and 15, in all 740,407,
  // which modulo 7 is 3, Monday. The February dates cover the leap rules: 2100 ends the month on
  // the 28th, 2000 and 2024 on the 29th.
  const Case cases[] = {
      {{2027, 2, 15}, {3, 15, false}}, {{2027, 2, 20}, {1, 20, false}},
      {{2027, 2, 21}, {2, 21, false}}, {{1, 1, 1}, {3, 1, false}},
      {{9999, 12, 31}, {0, 31, true}}, {{2027, 2, 28}, {2, 28, true}},
      {{2024, 2, 28}, {5, 28, false}}, {{2024, 2, 29}, {6, 29, true}},
      {{2100, 2, 28}, {2, 28, true}},  {{2000, 2, 29}, {4, 29, true}},
      {{2027, 4, 30}, {0, 30, true}},  {{2027, 3, 30}, {4, 30, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(FactsOf(c.date), c.facts) << IsoDateText(c.date);
}

TEST(FaultOf, WhatARunMeetsOnEveryDateInsteadOfAVerdict) {
  struct Case {
    std::string typed;
    std::optional<ScheduleFault> fault;
  };
  // Never running is not a fault in itself: "NNNNNNN" and "=XX x" are refused by an ordinary
  // verdict on each date. "=15" names a good day and still faults, for want of a third character.
  const Case cases[] = {
      {"YNN", ScheduleFault::kShortMask},
      {"y echo", ScheduleFault::kShortMask},
      {"=1", ScheduleFault::kMonthlyUsage},
      {"=15", ScheduleFault::kMonthlyUsage},
      {"=", ScheduleFault::kMonthlyUsage},
      {"=%5 x", ScheduleFault::kUnreadableMonthDay},
      {"= % x", ScheduleFault::kUnreadableMonthDay},
      {"=15 x", std::nullopt},
      {"=XX x", std::nullopt},
      {"NNNNNNN", std::nullopt},
      {"FIR x", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FaultOf(ReadSchedule(NormaliseTail(c.typed))), c.fault) << "case: " << c.typed;
  }
}

// RunsOnSomeDay tells from the schedule's fields what judging every weekday and every day of
// the month would find.
TEST(RunsOnSomeDay, WhatJudgingEveryDateWouldFind) {
  // No expected answers are listed, since the loops below work them out: "=31 x" finds its day,
  // "=32 x" finds none.
  const char* const tails[] = {
      "MON x",     "6 x",     "mondays x", "FIR x",      "8 x",   "0 x",    "",
      "NYNYNYN x", "NNNNNNN", "NO BACKUP", "YES BACKUP", "=15 x", "=5 x",   "=&7 x",
      "=31 x",     "=32 x",   "=00 x",     "=.5 x",      "=-5 x", "==15 x", "=XX x",
      "=1E x",     "=L x",    "=LX x",     "=LAST x",
  };
  for (const char* typed : tails) {
    const std::optional<Schedule> schedule = ReadSchedule(NormaliseTail(typed));
    ASSERT_TRUE(schedule.has_value()) << typed;
    bool runs = false;
    for (int weekday = 0; weekday < 7; ++weekday) {
      for (int day = 1; day <= 31; ++day) {
        // Every month ends on one of its last four days.
        for (const bool last : {false, true}) {
          // Days 1 to 27 are judged once and 28 to 31 twice, 35 facts for each of 7 weekdays, 245
          // in all.
          if (last && day < 28) continue;
          // Once a verdict has started the command, the remaining dates are no longer judged.
          runs = runs || StartsTheCommand(JudgeSchedule(*schedule, {weekday, day, last}));
        }
      }
    }
    EXPECT_EQ(RunsOnSomeDay(*schedule), runs) << "case: " << typed;
  }
}

}  // namespace
}  // namespace quelb
