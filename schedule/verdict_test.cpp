// The verdict: what a request means today, for every form and every day-of-month field.
#include "schedule/verdict.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "schedule/forms.h"
#include "schedule/tail.h"

namespace quelb {
namespace {

// Checks JudgeRequest against a fixed Monday, index 3 in the weekday reckoning. Two tables send
// typed tails through NormaliseTail, ReadScheduleForm and JudgeRequest, with the same tail going
// to the last two, and compare the kind of verdict and the texts it carries. The last test sweeps
// two-character monthly fields over days 1 to 31 and compares the verdicts with ExpectedOutcome,
// which states the field rules without ReadNumber, so that a mistake in one is not repeated in the
// other.
constexpr WeekdayIndex kMonday = 3;

// The verdict on a typed tail, read and judged as the program does it, on a Monday.
Verdict JudgeOnMonday(std::string_view typed, std::string_view dayText) {
  const CommandTail tail = NormaliseTail(typed);
  const std::optional<ScheduleRequest> request = ReadScheduleForm(tail, kMonday, "Monday");
  // The check must be a non-fatal one, because a fatal assertion cannot be used in a function that
  // returns a value. value_or then lets a tail without a request fail the test without reading an
  // empty optional.
  EXPECT_TRUE(request.has_value()) << "tail: " << typed;
  return JudgeRequest(request.value_or(ScheduleRequest{}), tail, "Monday", dayText);
}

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
  // Reached just for a value outside the enumerators, as each of them returns from the switch.
  return "?";
}

TEST(JudgeRequest, TailsJudgedOnMondayThe15th) {
  struct Case {
    const char* name;
    std::string typed;
    VerdictKind kind;
    std::string requestedDay;
    std::string eventCommand;
    std::string monthDayField;
    std::string tail;
  };
  const std::string marker = "(out of range)";
  // A mask with Y for today comes back with today's name as its requested day, which then matches
  // like a typed day word. "MO" does not match "Monday", because FirstThreeAlike compares two
  // characters with three and the lengths differ. In "=5 BACKUP" the blank belongs to the field,
  // so the command starts at the B, while "=15 BACKUP" keeps its blank in the command. Members
  // left out at the end of a case are empty strings.
  const Case cases[] = {
      {"day word", "MON BACKUP", VerdictKind::kRunEvent, "MON", "BACKUP"},
      {"whole day name", "MONDAY BACKUP", VerdictKind::kRunEvent, "MONDAY", "BACKUP"},
      {"day code for Monday", "2 BACKUP", VerdictKind::kRunEvent, "MON", "BACKUP"},
      {"typed in lower case", "mon BACKUP", VerdictKind::kRunEvent, "MON", "BACKUP"},
      {"day word with no command", "MON", VerdictKind::kRunEvent, "MON", ""},
      {"two letters are not the day", "MO BACKUP", VerdictKind::kNotToday, "MO", "BACKUP"},
      {"day code for Sunday", "1 BACKUP", VerdictKind::kNotToday, "SUN", "BACKUP"},
      {"day code for Saturday", "7 BACKUP", VerdictKind::kNotToday, "SAT", "BACKUP"},
      {"other day name", "TUESDAY X", VerdictKind::kNotToday, "TUESDAY", "X"},
      {"two digits are no day code", "12 X", VerdictKind::kNotToday, "12", "X"},
      {"8 is no day code", "8 X", VerdictKind::kNotToday, "8", "X"},
      {"a digit and a letter are no day code", "2X X", VerdictKind::kNotToday, "2X", "X"},
      {"mask with Y for Monday", "NYNNNNN BACKUP", VerdictKind::kRunEvent, "Monday", " BACKUP"},
      {"mask with N for Monday", "YNNNNNN BACKUP", VerdictKind::kNotToday, marker, " BACKUP"},
      {"the empty tail", "", VerdictKind::kNotToday, "", ""},
      {"monthly, today", "=15 BACKUP", VerdictKind::kRunMonthlyEvent, "=15", " BACKUP", "15"},
      {"monthly, no blank after the field", "=15BACKUP", VerdictKind::kRunMonthlyEvent, "=15BACKUP",
       "BACKUP", "15"},
      {"monthly, another day", "=16 BACKUP", VerdictKind::kNotThisDay, "=16", " BACKUP", "16"},
      {"monthly, four characters", "=15X", VerdictKind::kRunMonthlyEvent, "=15X", "X", "15"},
      {"monthly, field only", "=15", VerdictKind::kMonthlyUsage, "=15", "", "", "=15"},
      {"monthly, nothing after =", "=", VerdictKind::kMonthlyUsage, "=", "", "", "="},
      {"monthly usage shows the tail upper-cased", "=ab", VerdictKind::kMonthlyUsage, "=AB", "", "",
       "=AB"},
      {"monthly, one digit and a blank", "=5 BACKUP", VerdictKind::kNotThisDay, "=5", "BACKUP",
       "5 "},
      {"monthly, unreadable field", "=%5 BACKUP", VerdictKind::kUnreadableMonthDay, "=%5",
       " BACKUP", "%5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case: " + std::string(c.name));
    const Verdict verdict = JudgeOnMonday(c.typed, "15");
    // One side is made a std::string so that the texts are compared and not the pointers.
    EXPECT_EQ(KindName(verdict.kind), std::string(KindName(c.kind)));
    EXPECT_EQ(verdict.outOfRange ? marker : verdict.requestedDay, c.requestedDay);
    EXPECT_EQ(verdict.eventCommand, c.eventCommand);
    EXPECT_EQ(verdict.monthDayField, c.monthDayField);
    EXPECT_EQ(verdict.tail, c.tail);
  }
}

TEST(JudgeRequest, EventCommandKeepsItsTypedCase) {
  struct Case {
    const char* name;
    std::string typed;
    VerdictKind kind;
    std::string eventCommand;
  };
  // The monthly command is cut from asTyped at offset 3, after positions were settled on the
  // upper-cased text; this holds because both texts have equal length.
  const Case cases[] = {
      {"day word runs", "mon ./Backup.sh --All", VerdictKind::kRunEvent, "./Backup.sh --All"},
      {"day word refused", "tue ./Backup.sh", VerdictKind::kNotToday, "./Backup.sh"},
      {"mask runs", "nynnnnn cp a B", VerdictKind::kRunEvent, " cp a B"},
      {"mask refused", "ynnnnnn cp a B", VerdictKind::kNotToday, " cp a B"},
      {"monthly runs", "=15 tar cf x.Tar", VerdictKind::kRunMonthlyEvent, " tar cf x.Tar"},
      {"monthly refused", "=16 tar cf x.Tar", VerdictKind::kNotThisDay, " tar cf x.Tar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case: " + std::string(c.name));
    const Verdict verdict = JudgeOnMonday(c.typed, "15");
    EXPECT_EQ(KindName(verdict.kind), std::string(KindName(c.kind)));
    EXPECT_EQ(verdict.eventCommand, c.eventCommand);
  }
}

TEST(JudgeRequest, OneDigitMonthlyFormRunsOnItsDay) {
  // Field and day text are compared as numbers, so "5 " equals "05" though the characters differ.
  EXPECT_EQ(JudgeOnMonday("=5 BACKUP", "05").kind, VerdictKind::kRunMonthlyEvent);
  EXPECT_EQ(JudgeOnMonday("=5 BACKUP", "15").kind, VerdictKind::kNotThisDay);
}

// What a two-character day-of-month field means, stated from the rules of the field alone:
// the day it matches (0 for none), or a type mismatch.
struct FieldOutcome {
  bool typeMismatch = false;
  // No day of the month is 0, so 0 can stand for a readable field that matches nothing.
  int day = 0;
};

bool IsDecimalDigit(char byte) { return byte >= '0' && byte <= '9'; }
bool IsDayDigit(char byte) { return byte >= '1' && byte <= '9'; }
bool IsBlankTabOrLineFeed(char byte) { return byte == ' ' || byte == '\t' || byte == '\n'; }
bool IsNumberStart(char byte) {
  return std::string_view("+-.ED&").find(byte) != std::string_view::npos;
}

// The order of the rules matters: mismatches are settled first, then fields led by 1 to 9, then
// those where the second character carries the day. What falls through to the end, such as "-5" or
// "00", is readable but matches no day.
FieldOutcome ExpectedOutcome(char first, char second) {
  // Run-time error 13.
  if (first == '%') return {true, 0};
  // A % spoils the field just when no digit stands before it: "+%" is a mismatch, while "5%"
  // passes on to the rules below and means day 5.
  if ((IsBlankTabOrLineFeed(first) || IsNumberStart(first)) && second == '%') return {true, 0};
  if (IsNumberStart(first) && second == '&') return {true, 0};
  // A day from 10 to 31: its own two digits (and any other pair of digits not led by 0
  // matches nothing).
  if (IsDayDigit(first) && IsDecimalDigit(second)) {
    const int value = (first - '0') * 10 + (second - '0');
    return {false, value <= 31 ? value : 0};
  }
  // A day from 1 to 9.
  if (IsDayDigit(first)) return {false, first - '0'};
  // The first character may add nothing to the value: "05", "+5" and " 5" all mean day 5.
  const bool leadsTheDigit = first == '0' || first == '+' || IsBlankTabOrLineFeed(first);
  if (leadsTheDigit && IsDayDigit(second)) return {false, second - '0'};
  // After & the digits 8 and 9 do not count: "&7" is day 7, "&8" matches nothing.
  if (first == '&' && second >= '1' && second <= '7') return {false, second - '0'};
  return {};
}

// The parameter is unsigned so that a byte above 0x7F prints as two digits; a negative char would
// be widened to a negative int and print as eight.
std::string Hex(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

TEST(JudgeRequest, EveryTwoByteMonthlyFieldOnEveryDayOfTheMonth) {
  std::vector<char> bytes;
  for (int byte = 0x01; byte <= 0xFF; ++byte) {
    // CR is left out because it would end the tail, and so is NUL, before the loop's start.
    // Lower-case letters would reach the verdict upper-cased and so differ from the field built
    // here. That leaves 228 bytes, or 51984 fields, each judged on 31 days.
    if (byte != '\r' && !(byte >= 'a' && byte <= 'z')) bytes.push_back(static_cast<char>(byte));
  }
  constexpr int kMaxFailures = 20;
  int failures = 0;
  for (const char first : bytes) {
    for (const char second : bytes) {
      const std::string field{first, second};
      const CommandTail tail = NormaliseTail("=" + field + " X");
      const std::optional<ScheduleRequest> request = ReadScheduleForm(tail, kMonday, "Monday");
      ASSERT_TRUE(request.has_value());
      const FieldOutcome want = ExpectedOutcome(first, second);
      for (int day = 1; day <= 31; ++day) {
        char dayText[3];
        // Two digits and the closing NUL fill the three bytes; the leading zero matches the day
        // text a real run passes in.
        std::snprintf(dayText, sizeof dayText, "%02d", day);
        const Verdict verdict = JudgeRequest(*request, tail, "Monday", dayText);
        // A mismatch is wanted on all 31 days, since an unreadable field is reported whatever
        // today is.
        const VerdictKind wantKind = want.typeMismatch ? VerdictKind::kUnreadableMonthDay
                                     : want.day == day ? VerdictKind::kRunMonthlyEvent
                                                       : VerdictKind::kNotThisDay;
        const bool textsRight = verdict.monthDayField == field && verdict.eventCommand == " X";
        if (verdict.kind == wantKind && textsRight) continue;
        ADD_FAILURE() << "case: field " << Hex(first) << " " << Hex(second) << " on day " << dayText
                      << ": got " << KindName(verdict.kind) << ", want " << KindName(wantKind)
                      << "; field \"" << verdict.monthDayField << "\", command \""
                      << verdict.eventCommand << "\"";
        // Stops the whole sweep after 20 failures, as one broken rule could otherwise report
        // thousands of fields.
        if (++failures == kMaxFailures) return;
      }
    }
  }
}

}  // namespace
}  // namespace quelb
