// Fuzzes the schedule logic from the command line to the verdict: a calendar date and a set of
// arguments, joined with one blank as the program's Linux side joins them, go through
// NormaliseTail, ReckonWeekday, ReadSchedule and JudgeSchedule, and every result is held
// against what the rules of the tail, the forms and the verdict demand. The preview of the same
// tail from the same date (its notes included) shows only text that is safe for a terminal and
// lists only dates a run starts the command on. Nothing is printed and nothing is launched.
//
// Input: two bytes of year, one of month, one of day (each brought into range), then the
// arguments, separated by NUL bytes.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/check.h"
#include "schedule/description.h"
#include "schedule/forms.h"
#include "schedule/notes.h"
#include "schedule/number.h"
#include "schedule/run_dates.h"
#include "schedule/tail.h"
#include "schedule/verdict.h"
#include "schedule/weekday.h"
#include "util/date.h"

namespace {

using namespace quelb;

char Upper(char byte) { return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 32) : byte; }
bool IsDigit(char byte) { return byte >= '0' && byte <= '9'; }
bool OneOf(char byte, std::string_view set) { return set.find(byte) != std::string_view::npos; }

std::string FirstThreeUpper(std::string_view text) {
  std::string start(text.substr(0, 3));
  for (char& byte : start) byte = Upper(byte);
  return start;
}

// The tail as the rules define it, worked out straight from the raw line.
std::string ExpectedTailAsTyped(const std::string& raw) {
  size_t start = 0;
  while (start < raw.size() && raw[start] == ' ') ++start;
  size_t end = start;
  while (end < raw.size() && raw[end] != '\r' && raw[end] != '\0') ++end;
  return raw.substr(start, end - start);
}

void CheckTail(const CommandTail& tail, const std::string& raw) {
  Check(tail.text.size() == tail.asTyped.size(), "text and asTyped have equal length");
  for (size_t i = 0; i < tail.text.size(); ++i) {
    Check(tail.text[i] == Upper(tail.asTyped[i]), "text is asTyped with a-z upper-cased");
    Check(tail.text[i] < 'a' || tail.text[i] > 'z', "the tail holds no lower-case letter");
    Check(tail.text[i] != '\r' && tail.text[i] != '\0', "the tail holds no CR or NUL");
  }
  Check(!tail.text.starts_with(' '), "the tail does not start with a blank");
  Check(tail.asTyped == ExpectedTailAsTyped(raw), "the tail is the line, trimmed and cut");
}

enum class MonthlyOutcome { kMatch, kTypeMismatch, kOtherDay };

// What a two-character day-of-month field means on day `day`, as the monthly form's table of
// outcomes lists it; "L" and a blank is the last day of the month.
MonthlyOutcome ExpectedMonthly(char first, char second, int day, bool lastDay) {
  if (first == 'L' && second == ' ') {
    return lastDay ? MonthlyOutcome::kMatch : MonthlyOutcome::kOtherDay;
  }
  if (first == '%') return MonthlyOutcome::kTypeMismatch;
  if (second == '%' && OneOf(first, " \t\n+-.ED&")) return MonthlyOutcome::kTypeMismatch;
  if (second == '&' && OneOf(first, "+-.ED&")) return MonthlyOutcome::kTypeMismatch;
  bool match = false;
  if (day >= 10) {
    match = first == '0' + day / 10 && second == '0' + day % 10;
  } else {
    const char digit = static_cast<char>('0' + day);
    match = (first == digit && !IsDigit(second)) || (OneOf(first, "0+ \t\n") && second == digit) ||
            (day <= 7 && first == '&' && second == digit);
  }
  return match ? MonthlyOutcome::kMatch : MonthlyOutcome::kOtherDay;
}

// The length of the UTF-8 sequence that a lead byte starts; 0 for a byte that starts none.
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF8) return 0;
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 0;
}

// Whether a text is safe to send to a terminal: printable ASCII, and well-formed UTF-8 of no C1
// control and no invisible direction mark.
bool IsSafeToShow(std::string_view text) {
  constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  for (size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
      if (lead < 0x20 || lead == 0x7F) return false;
      ++at;
      continue;
    }
    const size_t length = SequenceLength(lead);
    if (length == 0 || at + length > text.size()) return false;
    char32_t code = lead & (0x7FU >> length);
    for (size_t i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(text[at + i]);
      if ((next & 0xC0U) != 0x80) return false;
      code = code << 6U | (next & 0x3FU);
    }
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    const bool invisible = code <= 0x9F || code == 0x061C || (code >= 0x200E && code <= 0x200F) ||
                           (code >= 0x2028 && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
    if (invisible) return false;
    at += length;
  }
  return true;
}

constexpr Characters kUtf8 = {Repertoire::kUtf8, EscapeNotation::kC};

void CheckPreview(const CommandTail& tail, Date start) {
  for (const EscapeNotation notation : {EscapeNotation::kC, EscapeNotation::kCodePoint}) {
    Check(IsSafeToShow(Quoted(tail.asTyped, {Repertoire::kUtf8, notation})),
          "the quoted tail is safe to show");
    for (const char byte : Quoted(tail.asTyped, {Repertoire::kAsciiOnly, notation})) {
      Check(byte >= 0x20 && byte < 0x7F, "the tail quoted for ASCII alone is printable ASCII");
    }
  }
  const std::optional<Schedule> schedule = ReadSchedule(tail);
  if (FaultOf(schedule)) return;
  Check(IsSafeToShow(DescribeReading(*schedule, kUtf8)), "the reading is safe to show");
  for (const CountWritten count :
       {CountWritten::kDefault, CountWritten::kAfterEquals, CountWritten::kNone}) {
    const std::vector<LikelyMistake> mistakes = LikelyMistakes(*schedule, count);
    for (const std::string& note : LikelyMistakeNotes(*schedule, mistakes, kUtf8)) {
      Check(note.starts_with("Note: ") && IsSafeToShow(note), "a note is one line, safe to show");
    }
    // As the quiet runs word them: every byte beyond ASCII escaped on Linux, as itself on Windows.
    for (const std::string& note :
         LikelyMistakeNotes(*schedule, mistakes, {Repertoire::kAsciiOnly, EscapeNotation::kC})) {
      for (const char byte : note) {
        Check(byte >= 0x20 && byte < 0x7F, "a note quoted for ASCII alone is printable ASCII");
      }
    }
    for (const std::string& note :
         LikelyMistakeNotes(*schedule, mistakes, {Repertoire::kUtf8, EscapeNotation::kCodePoint})) {
      Check(IsSafeToShow(note), "a note in code points is safe to show");
    }
  }
  if (!RunsOnSomeDay(*schedule)) {
    Check(IsSafeToShow(NeverRunsReason(
              *schedule, LikelyMistakes(*schedule, CountWritten::kAfterEquals), kUtf8)),
          "the reason is safe to show");
    Check(NextRunDates(*schedule, start, 1).empty(),
          "a schedule that runs on no day lists no date");
    return;
  }
  const std::vector<Date> dates = NextRunDates(*schedule, start, 2);
  Check(!dates.empty() || (start.year == 9999 && start.month == 12),
        "a schedule that runs lists a date unless the calendar ends within the month");
  Date earliest = start;
  for (const Date date : dates) {
    // Dates written YYYY-MM-DD sort as the calendar does.
    Check(IsoDateText(date) >= IsoDateText(earliest),
          "the dates are in order, from the start date on");
    Check(StartsTheCommand(JudgeSchedule(*schedule, FactsOf(date))),
          "a run starts the command on each date");
    earliest = NextDay(date).value_or(date);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  namespace chrono = std::chrono;
  const int year = 1 + (data[0] | data[1] << 8) % 9999;
  const unsigned month = 1 + data[2] % 12;
  const auto monthLength =
      chrono::year_month_day_last(chrono::year(year), chrono::month_day_last(chrono::month(month)))
          .day();
  const unsigned day = 1 + data[3] % static_cast<unsigned>(monthLength);
  const chrono::year_month_day date{chrono::year(year), chrono::month(month), chrono::day(day)};
  Check(date.ok(), "the fuzzer's own date is valid");

  // The arguments: the rest of the input cut at each NUL.
  std::vector<std::string> arguments;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 4, size - 4);
  if (!rest.empty()) {
    for (size_t from = 0;;) {
      const size_t nul = rest.find('\0', from);
      arguments.emplace_back(rest.substr(from, nul - from));
      if (nul == std::string_view::npos) break;
      from = nul + 1;
    }
  }
  std::string raw;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) raw += ' ';
    raw += arguments[i];
  }

  // The tail, from the arguments and, NULs included, from the raw bytes.
  const CommandTail tail = NormaliseTail(raw);
  CheckTail(tail, raw);
  CheckTail(NormaliseTail(rest), std::string(rest));
  CheckPreview(tail, {year, static_cast<int>(month), static_cast<int>(day)});
  // The number reading on texts longer than a day field: only the sanitizers judge it.
  (void)ReadNumber(tail.text);

  // The weekday.
  const Date today{year, static_cast<int>(month), static_cast<int>(day)};
  const Today reckoned = ReckonWeekday(today);
  Check(reckoned.weekdayIndex >= 0 && reckoned.weekdayIndex <= 6, "the weekday index is 0 to 6");
  const unsigned trueWeekday = chrono::weekday(chrono::sys_days(date)).c_encoding();  // 0 Sunday
  Check(static_cast<unsigned>(reckoned.weekdayIndex) == (trueWeekday + 2) % 7,
        "the weekday index names the true weekday");
  static constexpr std::string_view kTrueNames[] = {"SUN", "MON", "TUE", "WED",
                                                    "THU", "FRI", "SAT"};
  Check(FirstThreeUpper(reckoned.todayName) == kTrueNames[trueWeekday],
        "today's name is the true weekday's");
  const DateFacts facts = FactsOf(today);
  Check(facts.weekday == reckoned.weekdayIndex && facts.day == static_cast<int>(day) &&
            facts.lastDayOfMonth == (chrono::day(day) == monthLength),
        "the facts of the date are its weekday index, its day and whether it is the last");

  // The form.
  const bool maskForm = tail.text.starts_with('Y') || tail.text.starts_with('N');
  const std::optional<Schedule> schedule = ReadSchedule(tail);
  Check(schedule.has_value() == !(maskForm && tail.text.size() < 7),
        "only a mask shorter than seven days gives no schedule");
  if (!schedule) return 0;
  const bool maskSaysToday = maskForm && tail.text[trueWeekday] == 'Y';
  const bool monthly = tail.text.starts_with('=');
  if (maskForm) {
    Check(schedule->command == tail.asTyped.substr(7), "a mask's command follows the mask");
  } else if (!monthly) {
    const size_t blank = tail.text.find(' ');
    Check(schedule->text == tail.text.substr(0, blank), "the day word ends at a blank");
    Check(schedule->command ==
              (blank == std::string::npos ? std::string() : tail.asTyped.substr(blank + 1)),
          "the command is what follows the first blank, as typed");
  }

  // The verdict.
  const VerdictKind verdict = JudgeSchedule(*schedule, facts);
  Check(tail.asTyped.ends_with(schedule->command), "the command is a tail end, as typed");
  const std::string& word = schedule->text;
  const bool dayCodeToday = word.size() == 1 && word[0] == static_cast<char>('1' + trueWeekday);
  const bool weekdayMatch =
      maskForm ? maskSaysToday
               : !monthly && (dayCodeToday || FirstThreeUpper(word) == kTrueNames[trueWeekday]);
  Check((verdict == VerdictKind::kRunEvent) == weekdayMatch,
        "the event runs exactly when the requested weekday is today");
  if (weekdayMatch) return 0;
  if (!monthly) {
    Check(verdict == VerdictKind::kNotToday, "a weekday that is not today is refused");
    return 0;
  }
  if (tail.text.size() < 4) {
    Check(verdict == VerdictKind::kMonthlyUsage && schedule->text == tail.text,
          "a short monthly form gets the usage lines with the whole tail");
    return 0;
  }
  Check(MonthDayField(*schedule) == tail.text.substr(1, 2), "the field is the two after =");
  Check(schedule->command == tail.asTyped.substr(3), "the monthly command follows the field");
  const bool lastDay = chrono::day(day) == monthLength;
  switch (ExpectedMonthly(tail.text[1], tail.text[2], static_cast<int>(day), lastDay)) {
    case MonthlyOutcome::kMatch:
      Check(verdict == VerdictKind::kRunMonthlyEvent, "the monthly event runs today");
      break;
    case MonthlyOutcome::kTypeMismatch:
      Check(verdict == VerdictKind::kUnreadableMonthDay, "the field is a type mismatch");
      break;
    case MonthlyOutcome::kOtherDay:
      Check(verdict == VerdictKind::kNotThisDay, "the field names another day");
      break;
  }
  return 0;
}
