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

// The day words that begin with `letters`; else those nearest to them; else all seven.
std::string MeantDayWords(std::string_view letters) {
  std::vector<std::string> words;
  for (const std::string_view word : kDayWords) {
    if (word.starts_with(letters)) words.emplace_back(word);
  }
  if (!words.empty()) return JoinedWords(words, "or");
  constexpr size_t kNear = 2;
  size_t nearest = kNear + 1;
  for (const char* word : kDayWords) nearest = std::min(nearest, EditDistance(letters, word));
  for (const char* word : kDayWords) {
    if (nearest > kNear || EditDistance(letters, word) == nearest) words.emplace_back(word);
  }
  return JoinedWords(words, "or");
}

std::string DayWordNeverRuns(const std::string& word, Characters characters) {
  if (word.size() == 1 && word[0] >= '0' && word[0] <= '9') {
    return "Never runs: " + Quoted(word, characters) +
           " is no day code, which is 1 (Sunday) to 7 (Saturday).";
  }
  const std::string letters = word.substr(0, 3);
  return "Never runs: only the first three letters of a day word count, and " +
         Quoted(letters, characters) + " names no weekday; it could have been " +
         MeantDayWords(letters) + ".";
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

std::string SeveralDaysNote(const LikelyMistake& mistake, const std::string& word) {
  const std::string forMeant =
      "; for " + RangesNamed(mistake.rangesMeant) + " write the mask " + MaskOf(mistake.daysMeant);
  if (!mistake.dayRead) {
    return Note({"a day word names one weekday, and ", word, " names none", forMeant, "."});
  }
  return Note({"a day word names one weekday by its first three letters, so ", word, " runs on ",
               kDayNames[*mistake.dayRead], "s alone", forMeant, "."});
}

std::string LongDayWordNote(int dayRead, const std::string& word) {
  return Note({"a day word names one weekday by its first three letters, so ", word, " runs on ",
               kDayNames[dayRead], "s alone; for ", kDayNames[dayRead], "s write ",
               kDayWords[dayRead], ", and for several days a mask of seven Y or N, Sunday first."});
}

std::string NoMaskNote(const Schedule& schedule, Characters characters) {
  const std::string_view opening =
      "a schedule that begins with Y or N is a mask of seven days, Sunday first, so the mask is ";
  return Note({opening, Quoted(schedule.text, characters), " and the command ",
               Quoted(schedule.command, characters),
               "; write seven Y or N, then a blank and the command."});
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
    return Note({opening, field, ", and the command ", command,
                 " begins right after them; write the day as two digits", closing});
  }
  const std::string day = std::to_string(*mistake.dayOfMonth);
  return Note({opening, field, ", day ", day, ", and the command ", command,
               " begins right after them; for day ", day, " write =", day.size() == 1 ? "0" : "",
               day, closing});
}

constexpr std::array<const char*, 10> kNumberWords = {"no",   "one", "two",   "three", "four",
                                                      "five", "six", "seven", "eight", "nine"};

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
  switch (mistake.kind) {
    case MistakeKind::kSeveralDaysInOneWord:
      return SeveralDaysNote(mistake, Quoted(schedule.text, characters));
    case MistakeKind::kLongDayWord:
      return LongDayWordNote(mistake.dayRead.value_or(0), Quoted(schedule.text, characters));
    case MistakeKind::kNoMask:
      return NoMaskNote(schedule, characters);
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

std::vector<std::string> LikelyMistakeNotes(const Schedule& schedule, CountWritten count,
                                            Characters characters) {
  std::vector<std::string> notes;
  for (const LikelyMistake& mistake : LikelyMistakes(schedule, count)) {
    notes.push_back(NoteLine(mistake, schedule, characters));
  }
  return notes;
}

std::string NeverRunsReason(const Schedule& schedule, Characters characters) {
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
  return DayWordNeverRuns(schedule.text, characters);
}

std::string DateLine(Date date, DateMark mark) {
  const std::string_view name = ReckonWeekday(date).todayName;
  return IsoDateText(date) + " " + std::string(name.substr(0, 3)) +
         (mark == DateMark::kToday ? " (today)" : "");
}

}  // namespace quelb
