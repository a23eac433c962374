// The schedule's words, the notes on its likely mistakes among them, and the quoting of the
// command line's text.
#include "schedule/description.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

#include "schedule/weekday.h"
#include "util/utf8.h"

namespace quelb {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The code points a terminal would show as no visible glyph or would act on: the controls, the
// format characters (direction marks, joiners, tags), the line and paragraph separators, the
// private-use, surrogate and unassigned code points, generated from the Unicode character
// database by schedule/escaped_ranges.py.
struct CodePointRange {
  char32_t first;
  char32_t last;
};
constexpr CodePointRange kEscapedRanges[] = {
#include "schedule/escaped_ranges.inc"
};

bool IsEscapedCodePoint(char32_t code) {
  const auto* after =
      std::upper_bound(std::begin(kEscapedRanges), std::end(kEscapedRanges), code,
                       [](char32_t value, CodePointRange range) { return value < range.first; });
  return after != std::begin(kEscapedRanges) && code <= (after - 1)->last;
}

void AppendHex(std::string& text, unsigned value, int digits) {
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
    text += kHexDigits[(value >> shift) & 0xF];
}

// One ASCII byte as it stands inside the quotes, C style.
void AppendAsciiC(std::string& shown, char byte) {
  switch (byte) {
    case '"':
      shown += "\\\"";
      return;
    case '\\':
      shown += "\\\\";
      return;
    case '\t':
      shown += "\\t";
      return;
    case '\n':
      shown += "\\n";
      return;
    default:
      break;
  }
  if (byte < 0x20 || byte == 0x7F) {
    shown += "\\x";
    AppendHex(shown, static_cast<unsigned char>(byte), 2);
    return;
  }
  shown += byte;
}

// <U+0007>: at least four hex digits, as many as the code point needs.
void AppendCodePointEscape(std::string& shown, char32_t code) {
  int digits = 4;
  while (digits < 6 && (code >> (4 * digits)) != 0) ++digits;
  shown += "<U+";
  AppendHex(shown, code, digits);
  shown += '>';
}

// Whether the text at a < would read as one of the code point notation's escapes.
bool BeginsAnEscape(std::string_view text) {
  return text.starts_with("<U+") || text.starts_with("<0x");
}

// The ASCII byte at the start of `text` in the code point notation.
void AppendAsciiCodePoint(std::string& shown, std::string_view text) {
  const char byte = text[0];
  if (byte < 0x20 || byte == 0x7F || BeginsAnEscape(text)) {
    AppendCodePointEscape(shown, static_cast<unsigned char>(byte));
    return;
  }
  shown += byte;
}

// A byte above 0x7F that is shown as no character of its own.
void AppendByteEscape(std::string& shown, unsigned char byte, EscapeNotation notation) {
  shown += notation == EscapeNotation::kC ? "\\x" : "<0x";
  AppendHex(shown, byte, 2);
  if (notation == EscapeNotation::kCodePoint) shown += '>';
}

// An escaped code point: \u names one of four hex digits, \U one of eight, as in C.
void AppendCharacterEscape(std::string& shown, char32_t code, EscapeNotation notation) {
  if (notation == EscapeNotation::kCodePoint) {
    AppendCodePointEscape(shown, code);
    return;
  }
  const bool fourDigits = code <= 0xFFFF;
  shown += fourDigits ? "\\u" : "\\U";
  AppendHex(shown, code, fourDigits ? 4 : 8);
}

// The sequence at the start of `text`, beyond ASCII, as it stands inside the quotes: the bytes
// it takes.
size_t AppendBeyondAscii(std::string& shown, std::string_view text, Characters characters) {
  const Utf8Sequence sequence =
      characters.repertoire == Repertoire::kUtf8 ? DecodeUtf8(text) : Utf8Sequence{};
  // An unpaired surrogate, as the Windows command line keeps one, is a code point to name there;
  // C's notation has no \u for it, and shows its bytes.
  const bool namedSurrogate =
      sequence.kind == Utf8Kind::kSurrogate && characters.notation == EscapeNotation::kCodePoint;
  if (sequence.kind != Utf8Kind::kCharacter && !namedSurrogate) {
    AppendByteEscape(shown, static_cast<unsigned char>(text[0]), characters.notation);
    return 1;
  }
  if (namedSurrogate || IsEscapedCodePoint(sequence.code)) {
    AppendCharacterEscape(shown, sequence.code, characters.notation);
  } else {
    shown += text.substr(0, sequence.length);
  }
  return sequence.length;
}

std::string_view FormName(ScheduleForm form) {
  switch (form) {
    case ScheduleForm::kDayWord:
      return "Day word";
    case ScheduleForm::kDayCode:
      return "Day code";
    case ScheduleForm::kMask:
      return "Mask";
    case ScheduleForm::kMonthly:
    case ScheduleForm::kMonthlyUsage:
      break;
  }
  return "Monthly";
}

std::string WeekdaysNamed(const Weekdays& weekdays) {
  std::vector<std::string> names;
  for (size_t i = 0; i < weekdays.size(); ++i) {
    if (weekdays[i]) names.emplace_back(kDayNames[i]);
  }
  if (names.empty()) return "on no day";
  if (names.size() == weekdays.size()) return "on every day";
  if (names.size() == 1) return "on " + names[0] + "s";
  return "on " + JoinedWords(names, "and");
}

// The months that lack a late day.
std::string_view MonthsWithout(int day) {
  if (day == 29) return " (in February only in leap years)";
  if (day == 30) return " (never in February)";
  if (day == 31) return " (only in the seven months of 31 days)";
  return "";
}

std::string MonthDaysNamed(const MonthDay& monthDay) {
  if (monthDay.reading == MonthDayReading::kLastDay) return "on the last day of the month";
  const std::optional<int> day = DayOfMonthNamed(monthDay);
  if (!day) return "on no day";
  return "on day " + std::to_string(*day) + " of the month" + std::string(MonthsWithout(*day));
}

// The distance between two short words in single-letter edits, swapping two neighbours counted
// as one edit, so that FIR is one edit from FRI.
size_t EditDistance(std::string_view from, std::string_view to) {
  std::vector<std::vector<size_t>> d(from.size() + 1, std::vector<size_t>(to.size() + 1));
  for (size_t i = 0; i <= from.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= to.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= from.size(); ++i) {
    for (size_t j = 1; j <= to.size(); ++j) {
      const size_t change = from[i - 1] == to[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && from[i - 1] == to[j - 2] && from[i - 2] == to[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[from.size()][to.size()];
}

// The day words that begin with `letters`, else those one edit away, where that is the likely
// intent (FIR, MNO, WDE); none where no day word is near enough to tell which was meant.
std::vector<std::string> MeantDayWords(std::string_view letters) {
  std::vector<std::string> words;
  for (const std::string_view word : kDayWords) {
    if (word.starts_with(letters)) words.emplace_back(word);
  }
  if (!words.empty()) return words;
  for (const char* word : kDayWords) {
    if (EditDistance(letters, word) == 1) words.emplace_back(word);
  }
  return words;
}

// Whether the reason why a schedule never runs may guess at the day meant: not where a note
// tells the form meant (DAILY, WEEKDAYS, SMTWTFS are words of intent and masks, not typos).
enum class Guess { kLikely, kTold };

std::string DayWordNeverRuns(const std::string& word, Guess guess, Characters characters) {
  if (word.size() == 1 && word[0] >= '0' && word[0] <= '9') {
    return "Never runs: " + Quoted(word, characters) +
           " is no day code, which is 1 (Sunday) to 7 (Saturday).";
  }
  const std::string letters = word.substr(0, 3);
  const std::string reason = "Never runs: only the first three letters of a day word count, and " +
                             Quoted(letters, characters) + " names no weekday";
  if (guess == Guess::kTold) return reason + ".";
  const std::vector<std::string> meant = MeantDayWords(letters);
  if (meant.empty()) return reason + "; the day words are SUN, MON, TUE, WED, THU, FRI and SAT.";
  return reason + "; it could have been " + JoinedWords(meant, "or") + ".";
}

// A number as a person writes it: a whole number without a point, a fraction to at most six
// places. The day field's two characters give whole numbers from -9 to 99 and tenths; the
// arithmetic is done by hand, since the maths library costs every run its loading.
std::string NumberText(double value) {
  constexpr long long kMillionths = 1000000;
  constexpr double kLargest = 1e12;
  const double size = std::min(value < 0 ? -value : value, kLargest);
  // `size` is never negative, so adding a half rounds it to the nearest millionth.
  const auto scaled =
      static_cast<long long>(size * kMillionths + 0.5);  // NOLINT(bugprone-incorrect-roundings)
  // The sign is put in front as a character: g++ 12 at -O3 takes a literal put in front of a
  // string for an overlapping copy (-Wrestrict, a false alarm).
  std::string text = std::to_string(scaled / kMillionths);
  if (value < 0 && scaled != 0) text.insert(text.begin(), '-');
  const long long fraction = scaled % kMillionths;
  if (fraction == 0) return text;
  std::string digits = std::to_string(kMillionths + fraction).substr(1);
  digits.erase(digits.find_last_not_of('0') + 1);
  return text + "." + digits;
}

std::string MonthlyNeverRuns(const Schedule& schedule, Characters characters) {
  const std::string_view field = MonthDayField(schedule);
  const double value = schedule.monthDay.number;
  const std::string number = NumberText(value);
  const std::string reason =
      "Never runs: the day field " + Quoted(field, characters) + " reads as " + number;
  if (number.find('.') != std::string::npos) return reason + ", which is no whole day.";
  if (value < 1) return reason + ", and the days of a month begin at 1.";
  return reason + ", and no month has more than 31 days.";
}

// A note of its pieces, joined in one string: written out with operator+, every note's chain
// of concatenations would be inlined in full.
std::string Note(std::initializer_list<std::string_view> pieces) {
  std::string note(kNoteOpening);
  for (const std::string_view piece : pieces) note += piece;
  return note;
}

std::string MaskOf(const Weekdays& days) {
  std::string mask;
  for (const bool day : days) mask += day ? 'Y' : 'N';
  return mask;
}

// The ranges in words, each once: "Monday and Thursday", "Monday to Friday".
std::string RangesNamed(const std::vector<DayRange>& ranges) {
  std::vector<std::string> words;
  for (const DayRange range : ranges) {
    std::string named = kDayNames[range.first];
    if (range.last != range.first) named += std::string(" to ") + kDayNames[range.last];
    if (std::find(words.begin(), words.end(), named) == words.end()) words.push_back(named);
  }
  return JoinedWords(words, "and");
}

// The days in words from Sunday on, three days or more in a row as a range: "every day",
// "Monday to Friday", "Sunday and Saturday".
std::string DaysNamed(const Weekdays& days) {
  if (std::find(days.begin(), days.end(), false) == days.end()) return "every day";
  std::vector<DayRange> runs;
  for (int day = 0; day < 7; ++day) {
    if (!days[day]) continue;
    int last = day;
    while (last + 1 < 7 && days[last + 1]) ++last;
    if (last - day >= 2) {
      runs.push_back({day, last});
    } else {
      for (int one = day; one <= last; ++one) runs.push_back({one, one});
    }
    day = last;
  }
  return RangesNamed(runs);
}

constexpr std::string_view kOneWeekday =
    "a day word names one weekday by its first three letters, so ";
constexpr std::string_view kAMask =
    "a schedule that begins with Y or N is a mask of seven days, Sunday first, so ";

// The form for the days meant: a day word for one day, a mask for more; "for Mondays write MON",
// "for Monday to Friday write the mask NYYYYYN".
std::string ForDaysWrite(std::string_view named, const Weekdays& days, DayNumbers numbers) {
  const std::string_view cron =
      numbers == DayNumbers::kCron ? ", as cron numbers the days (0 or 7 for Sunday)," : "";
  if (std::count(days.begin(), days.end(), true) == 1) {
    const auto day = std::find(days.begin(), days.end(), true) - days.begin();
    return "for " + std::string(kDayNames[day]) + "s" + std::string(cron) + " write " +
           kDayWords[day];
  }
  return "for " + std::string(named) + std::string(cron) + " write the mask " + MaskOf(days);
}

// What follows the schedule meant where it takes more of the line than a run reads as the
// schedule: the command after it, as typed.
std::string BlankAndCommand(const std::string& command, Characters characters) {
  if (command.empty()) return "a blank and the command";
  return "a blank and the command " + Quoted(command, characters);
}
std::string WithCommand(const std::string& command, Characters characters) {
  return ", then " + BlankAndCommand(command, characters);
}

std::string SeveralDaysNote(const LikelyMistake& mistake, const std::string& word) {
  const std::string forMeant =
      ForDaysWrite(RangesNamed(mistake.rangesMeant), mistake.daysMeant, mistake.numbers);
  if (!mistake.dayRead) {
    return Note({"a day code is one digit alone, 1 for Sunday to 7 for Saturday, so ", word,
                 " names no day; ", forMeant, "."});
  }
  return Note(
      {kOneWeekday, word, " runs on ", kDayNames[*mistake.dayRead], "s alone; ", forMeant, "."});
}

std::string DaysApartNote(const LikelyMistake& mistake, const Schedule& schedule,
                          Characters characters) {
  const std::string word = Quoted(schedule.text, characters);
  const std::string forMeant =
      ForDaysWrite(RangesNamed(mistake.rangesMeant), mistake.daysMeant, mistake.numbers) +
      WithCommand(mistake.commandMeant, characters);
  if (!mistake.dayRead) {
    return Note(
        {"a schedule is one word, and ", word, " names no day, so it never runs; ", forMeant, "."});
  }
  return Note({"a schedule is one word, so ", word, " runs on ", kDayNames[*mistake.dayRead],
               "s alone, with the command ", Quoted(schedule.command, characters), "; ", forMeant,
               "."});
}

std::string IntentForm(const LikelyMistake& mistake) {
  switch (mistake.intent.value_or(Intent::kEveryDay)) {
    case Intent::kWeekly:
      return "for one day a week write the day word of that day, such as MON";
    case Intent::kMonthly:
      return "for one day a month write that day, such as =01 for the 1st or =L for the last";
    case Intent::kDaysNamed:
      return ForDaysWrite(RangesNamed(mistake.rangesMeant), mistake.daysMeant, mistake.numbers);
    case Intent::kEveryDay:
    case Intent::kWeekdays:
    case Intent::kWeekends:
      break;
  }
  return ForDaysWrite(DaysNamed(mistake.daysMeant), mistake.daysMeant, DayNumbers::kNamesOnly);
}

std::string IntentNote(const LikelyMistake& mistake, const Schedule& schedule,
                       Characters characters) {
  const std::string word = Quoted(schedule.text, characters);
  if (schedule.form == ScheduleForm::kMask) {
    return Note({kAMask, word, " runs ", WeekdaysNamed(schedule.weekdays),
                 " alone, with the command ", Quoted(schedule.command, characters), "; ",
                 IntentForm(mistake), ", then a blank and the command."});
  }
  const std::string ending =
      mistake.commandMeant.empty() ? "" : WithCommand(mistake.commandMeant, characters);
  if (mistake.dayRead) {
    return Note({kOneWeekday, word, " runs on ", kDayNames[*mistake.dayRead], "s alone; ",
                 IntentForm(mistake), ending, "."});
  }
  return Note(
      {kOneWeekday, word, " names none and never runs; ", IntentForm(mistake), ending, "."});
}

std::string MaskOfOtherHabitNote(const LikelyMistake& mistake, const std::string& word) {
  const std::string meant = "for " + DaysNamed(mistake.daysMeant) + " write the mask " +
                            MaskOf(mistake.daysMeant) + ", seven Y or N from Sunday";
  if (!mistake.daysFromMonday) {
    return Note({kOneWeekday, word, " names none and never runs; ", meant, "."});
  }
  const Weekdays& fromMonday = *mistake.daysFromMonday;
  return Note({kOneWeekday, word, " names none and never runs; ", meant,
               "; if its first digit stands for Monday, for ", DaysNamed(fromMonday), " write ",
               MaskOf(fromMonday), "."});
}

std::string LongDayWordNote(int dayRead, const std::string& word) {
  return Note({kOneWeekday, word, " runs on ", kDayNames[dayRead], "s alone; for ",
               kDayNames[dayRead], "s write ", kDayWords[dayRead],
               ", and for several days a mask of seven Y or N, Sunday first."});
}

std::string NoMaskNote(const Schedule& schedule, Characters characters) {
  return Note({kAMask, "the mask is ", Quoted(schedule.text, characters), " and the command ",
               Quoted(schedule.command, characters),
               "; write seven Y or N, then a blank and the command."});
}

constexpr std::array<const char*, 10> kNumberWords = {"no",   "one", "two",   "three", "four",
                                                      "five", "six", "seven", "eight", "nine"};

std::string CountWords(size_t count) {
  return count < kNumberWords.size() ? kNumberWords[count] : std::to_string(count);
}

// A day of the month in words, "day 15" or "the last day", and as its schedule is written,
// "=15" or "=L".
std::string MonthDayWords(const MonthDay& day) {
  if (day.reading == MonthDayReading::kLastDay) return "the last day";
  return "day " + std::to_string(DayOfMonthNamed(day).value_or(0));
}
std::string MonthDaySchedule(const MonthDay& day) {
  if (day.reading == MonthDayReading::kLastDay) return "=L";
  const std::string number = std::to_string(DayOfMonthNamed(day).value_or(0));
  return (number.size() == 1 ? "=0" : "=") + number;
}

// The forms for several days of a month: one schedule a line or a call, since a monthly
// schedule names one day.
std::string ForMonthDaysWrite(const LikelyMistake& mistake, Characters characters) {
  std::vector<std::string> days;
  std::vector<std::string> schedules;
  for (const MonthDay& day : mistake.monthDaysMeant) {
    std::string words = MonthDayWords(day);
    if (std::find(days.begin(), days.end(), words) != days.end()) continue;
    days.push_back(std::move(words));
    schedules.push_back(MonthDaySchedule(day));
  }
  const std::string command = BlankAndCommand(mistake.commandMeant, characters);
  if (days.size() == 1) return "for " + days[0] + " write " + schedules[0] + ", then " + command;
  const std::string count = CountWords(days.size());
  for (std::string& schedule : schedules) schedule.insert(0, "one with ");
  return "for " + JoinedWords(days, "and") + " write " + count + " crontab lines or " + count +
         " calls, " + JoinedWords(schedules, "and") + ", each followed by " + command;
}

std::string MonthlyDaysApartNote(const LikelyMistake& mistake, const Schedule& schedule,
                                 Characters characters) {
  return Note({"a monthly schedule names one day of the month, so on ",
               MonthDayWords(schedule.monthDay), " it runs the command ",
               Quoted(schedule.command, characters), "; ", ForMonthDaysWrite(mistake, characters),
               "."});
}

std::string MonthlyRunInNote(const LikelyMistake& mistake, const Schedule& schedule,
                             Characters characters) {
  const std::string field = Quoted(MonthDayField(schedule), characters);
  const std::string command = Quoted(schedule.command, characters);
  const std::string_view opening =
      "the day of a monthly schedule is the two characters after \"=\", here ";
  const std::string_view closing = ", then a blank and the command.";
  if (mistake.kind == MistakeKind::kLastDayWritten) {
    return Note({opening, field, ", and the command ", command,
                 " begins right after them; for the last day of the month write =L", closing});
  }
  if (!mistake.dayOfMonth) {
    // A field of two digits that names no day (=32x) has its two digits already.
    const bool digits =
        MonthDayField(schedule).find_first_not_of("0123456789") == std::string_view::npos;
    return Note({opening, field, ", and the command ", command, " begins right after them; ",
                 digits ? "write a day from 01 to 31" : "write the day as two digits", closing});
  }
  const std::string day = std::to_string(*mistake.dayOfMonth);
  const std::string_view ranIn = " begins right after them; ";
  if (!mistake.monthDaysMeant.empty()) {
    return Note({opening, field, ", day ", day, ", and the command ", command, ranIn,
                 ForMonthDaysWrite(mistake, characters), "."});
  }
  return Note({opening, field, ", day ", day, ", and the command ", command, ranIn, "for day ", day,
               " write =", day.size() == 1 ? "0" : "", day, closing});
}

std::string CountNote(const LikelyMistake& mistake, const Schedule& schedule,
                      Characters characters) {
  const std::string& count = schedule.text;
  const std::optional<int> day = mistake.dayRead;
  return Note({"the schedule is ", Quoted(count, characters), day ? ", the day code of " : "",
               day ? kDayNames[*day] : "", day ? "s," : "", " and the command ",
               Quoted(schedule.command, characters), "; for ", kNumberWords[count[0] - '0'],
               " dates write --next=", count, "."});
}

std::string NoteLine(const LikelyMistake& mistake, const Schedule& schedule,
                     Characters characters) {
  const std::string word = Quoted(schedule.text, characters);
  switch (mistake.kind) {
    case MistakeKind::kSeveralDaysInOneWord:
      return SeveralDaysNote(mistake, word);
    case MistakeKind::kDaysWrittenApart:
      return DaysApartNote(mistake, schedule, characters);
    case MistakeKind::kWordOfIntent:
      return IntentNote(mistake, schedule, characters);
    case MistakeKind::kMaskOfDayLetters:
    case MistakeKind::kMaskOfDigits:
      return MaskOfOtherHabitNote(mistake, word);
    case MistakeKind::kLongDayWord:
      return LongDayWordNote(mistake.dayRead.value_or(0), word);
    case MistakeKind::kNoMask:
      return NoMaskNote(schedule, characters);
    case MistakeKind::kMonthlyDaysApart:
      return MonthlyDaysApartNote(mistake, schedule, characters);
    case MistakeKind::kMonthlyDayRunIn:
    case MistakeKind::kLastDayWritten:
      return MonthlyRunInNote(mistake, schedule, characters);
    case MistakeKind::kCountAsSchedule:
      break;
  }
  return CountNote(mistake, schedule, characters);
}

}  // namespace

std::string JoinedWords(const std::vector<std::string>& words, std::string_view last) {
  std::string joined;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) joined += i + 1 == words.size() ? std::string(" ") + std::string(last) + " " : ", ";
    joined += words[i];
  }
  return joined;
}

std::string Quoted(std::string_view text, Characters characters) {
  std::string shown = "\"";
  while (!text.empty()) {
    if (static_cast<unsigned char>(text[0]) >= 0x80) {
      text.remove_prefix(AppendBeyondAscii(shown, text, characters));
    } else {
      if (characters.notation == EscapeNotation::kC) {
        AppendAsciiC(shown, text[0]);
      } else {
        AppendAsciiCodePoint(shown, text);
      }
      text.remove_prefix(1);
    }
  }
  return shown + "\"";
}

std::string DescribeReading(const Schedule& schedule, Characters characters) {
  const bool monthly = schedule.form == ScheduleForm::kMonthly;
  const std::string days =
      monthly ? MonthDaysNamed(schedule.monthDay) : WeekdaysNamed(schedule.weekdays);
  std::string line = std::string(FormName(schedule.form)) + " " +
                     Quoted(schedule.text, characters) + ": " + days + "; command " +
                     Quoted(schedule.command, characters);
  if (schedule.command.empty()) line += " (the interpreter alone, for you to work in)";
  return line;
}

std::vector<std::string> LikelyMistakeNotes(const Schedule& schedule,
                                            std::span<const LikelyMistake> mistakes,
                                            Characters characters) {
  std::vector<std::string> notes;
  for (const LikelyMistake& mistake : mistakes) {
    notes.push_back(NoteLine(mistake, schedule, characters));
  }
  return notes;
}

std::string NeverRunsReason(const Schedule& schedule, std::span<const LikelyMistake> mistakes,
                            Characters characters) {
  switch (schedule.form) {
    case ScheduleForm::kMask:
      return "Never runs: the mask " + Quoted(schedule.text, characters) +
             " holds no Y, and only a Y marks a day.";
    case ScheduleForm::kMonthly:
    case ScheduleForm::kMonthlyUsage:
      return MonthlyNeverRuns(schedule, characters);
    case ScheduleForm::kDayWord:
    case ScheduleForm::kDayCode:
      break;
  }
  const Guess guess = mistakes.empty() ? Guess::kLikely : Guess::kTold;
  return DayWordNeverRuns(schedule.text, guess, characters);
}

std::string DateLine(Date date, DateMark mark) {
  const std::string_view name = ReckonWeekday(date).todayName;
  return IsoDateText(date) + " " + std::string(name.substr(0, 3)) +
         (mark == DateMark::kToday ? " (today)" : "");
}

}  // namespace quelb
