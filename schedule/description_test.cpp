// The preview's words: the quoting of the command line's text, the reading line, the reasons
// a schedule never runs, and the date lines.
#include "schedule/description.h"

#include <gtest/gtest.h>

#include <string>

#include "schedule/forms.h"
#include "schedule/tail.h"
#include "schedule/verdict.h"

namespace quelb {
namespace {

// The notation for a terminal that reads UTF-8. The reading and the reason tests use it too, so
// their expected lines hold C escapes such as \x1B, while letters beyond ASCII would stand as
// themselves.
constexpr Characters kUtf8 = {Repertoire::kUtf8, EscapeNotation::kC};
constexpr Characters kAsciiOnly = {Repertoire::kAsciiOnly, EscapeNotation::kC};
// Differs from kUtf8 in the notation alone. The fourth pairing, this notation with ASCII only, has
// no column in the table and is checked once after the loop.
constexpr Characters kCodePoints = {Repertoire::kUtf8, EscapeNotation::kCodePoint};

// Built byte by byte, so that no literal of the test holds a direction control.
const std::string kRightToLeftOverride = {'\xe2', '\x80', '\xae'};
// U+2066 as three UTF-8 bytes: the low four bits of E2 give 2, the low six of 81 give 01 and those
// of A6 give 26 hex, so 0x2000 + 0x40 + 0x26 = 0x2066.
const std::string kFirstStrongIsolate = {'\xe2', '\x81', '\xa6'};

// Each row is one text quoted in three ways, so a change to one notation or repertoire that
// disturbs another shows up in the same row.
TEST(Quoted, NoControlOrInvisibleCharacterStaysRaw) {
  struct Case {
    const char* name;
    // The raw bytes to quote. A plain literal becomes a string only up to its first NUL, so a row
    // meant to hold a NUL byte would need a string built with an explicit length.
    std::string text;
    // The expected texts include the enclosing double quotes. Most are raw literals, in which \x1B
    // is four visible characters and not the ESC byte.
    std::string utf8;
    // Equal to the column before it where the text is ASCII or is no valid UTF-8, since such bytes
    // are escaped singly in both. The surrogate ED A0 80 is such a case.
    std::string asciiOnly;
    // A surrogate is named here by its number although it is no valid UTF-8: D from ED, 20 hex
    // from A0 and 0 from 80 make 0xD000 + 0x800 = U+D800. The C columns write its three bytes.
    std::string codePoints;  // the Windows notation, in UTF-8
  };
  // In an ordinary literal a \x escape takes in every hex digit after it. Text that goes on with a
  // letter from a to f or a digit must therefore start a new literal, as the Mongolian vowel
  // separator's row does before its b; joined, \x8eb would be one value too large for a char.
  const Case cases[] = {
      {"plain", "backup.sh -v", "\"backup.sh -v\"", "\"backup.sh -v\"", "\"backup.sh -v\""},
      {"blanks at both ends", "  x ", "\"  x \"", "\"  x \"", "\"  x \""},
      {"quote and backslash", "a\"b\\c", R"("a\"b\\c")", R"("a\"b\\c")", R"("a"b\c")"},
      {"a path", R"("C:\Program Files\x.exe" /a)", R"("\"C:\\Program Files\\x.exe\" /a")",
       R"("\"C:\\Program Files\\x.exe\" /a")", R"(""C:\Program Files\x.exe" /a")"},
      {"tab and line feed", "a\tb\nc", R"("a\tb\nc")", R"("a\tb\nc")", R"("a<U+0009>b<U+000A>c")"},
      {"ESC, BEL and DEL", "\x1b[31m\a\x7f", R"("\x1B[31m\x07\x7F")", R"("\x1B[31m\x07\x7F")",
       R"("<U+001B>[31m<U+0007><U+007F>")"},
      {"a C1 control as UTF-8", "\xc2\x85\xc2\x9b", R"("\u0085\u009B")", R"("\xC2\x85\xC2\x9B")",
       R"("<U+0085><U+009B>")"},
      {"a raw C1 byte", "\x9b", R"("\x9B")", R"("\x9B")", R"("<0x9B>")"},
      {"bidi override and isolate", kRightToLeftOverride + "ab" + kFirstStrongIsolate,
       R"("\u202Eab\u2066")", R"("\xE2\x80\xAEab\xE2\x81\xA6")", R"("<U+202E>ab<U+2066>")"},
      {"zero-width space and BOM", "\xe2\x80\x8b\xef\xbb\xbf", R"("\u200B\uFEFF")",
       R"("\xE2\x80\x8B\xEF\xBB\xBF")", R"("<U+200B><U+FEFF>")"},
      {"letters beyond ASCII", "\xc3\xa9t\xc3\xa9 \xe4\xb8\xad",
       "\"\xc3\xa9t\xc3\xa9 \xe4\xb8\xad\"", R"("\xC3\xA9t\xC3\xA9 \xE4\xB8\xAD")",
       "\"\xc3\xa9t\xc3\xa9 \xe4\xb8\xad\""},
      {"a character beyond the BMP", "\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\"",
       R"("\xF0\x9F\x98\x80")", "\"\xf0\x9f\x98\x80\""},
      // Every invisible category, to U+10FFFF; above U+FFFF with eight hex digits, or as many
      // as the code point needs.
      {"inhibit symmetric swapping to nominal digit shapes", "\xe2\x81\xaa\xe2\x81\xaf",
       R"("\u206A\u206F")", R"("\xE2\x81\xAA\xE2\x81\xAF")", R"("<U+206A><U+206F>")"},
      {"Mongolian vowel separator",
       "a\xe1\xa0\x8e"
       "b",
       R"("a\u180Eb")", R"("a\xE1\xA0\x8Eb")", R"("a<U+180E>b")"},
      {"tag characters", "\xf3\xa0\x80\x81\xf3\xa0\x81\x81\xf3\xa0\x81\xbf",
       R"("\U000E0001\U000E0041\U000E007F")",
       R"("\xF3\xA0\x80\x81\xF3\xA0\x81\x81\xF3\xA0\x81\xBF")", R"("<U+E0001><U+E0041><U+E007F>")"},
      {"soft hyphen", "\xc2\xad", R"("\u00AD")", R"("\xC2\xAD")", R"("<U+00AD>")"},
      {"paragraph separator", "\xe2\x80\xa9", R"("\u2029")", R"("\xE2\x80\xA9")", R"("<U+2029>")"},
      {"private use", "\xee\x80\x80\xf3\xb0\x80\x80\xf4\x8f\xbf\xbd",
       R"("\uE000\U000F0000\U0010FFFD")", R"("\xEE\x80\x80\xF3\xB0\x80\x80\xF4\x8F\xBF\xBD")",
       R"("<U+E000><U+F0000><U+10FFFD>")"},
      {"unassigned and noncharacters", "\xcd\xb8\xef\xbf\xbf\xf0\x9f\xbf\xbe",
       R"("\u0378\uFFFF\U0001FFFE")", R"("\xCD\xB8\xEF\xBF\xBF\xF0\x9F\xBF\xBE")",
       R"("<U+0378><U+FFFF><U+1FFFE>")"},
      // Marks, blanks and variation selectors are shown on the glyphs they belong to.
      {"combining accent, no-break space, variation selector",
       "e\xcc\x81\xc2\xa0\xe2\x9d\xa4\xef\xb8\x8f\xe8\x8a\xb1\xf3\xa0\x84\x80",
       "\"e\xcc\x81\xc2\xa0\xe2\x9d\xa4\xef\xb8\x8f\xe8\x8a\xb1\xf3\xa0\x84\x80\"",
       R"("e\xCC\x81\xC2\xA0\xE2\x9D\xA4\xEF\xB8\x8F\xE8\x8A\xB1\xF3\xA0\x84\x80")",
       "\"e\xcc\x81\xc2\xa0\xe2\x9d\xa4\xef\xb8\x8f\xe8\x8a\xb1\xf3\xa0\x84\x80\""},
      {"no UTF-8", "\xff\xfe", R"("\xFF\xFE")", R"("\xFF\xFE")", R"("<0xFF><0xFE>")"},
      {"an overlong slash", "\xc0\xaf", R"("\xC0\xAF")", R"("\xC0\xAF")", R"("<0xC0><0xAF>")"},
      // The form the Windows command line keeps an unpaired surrogate in.
      {"a surrogate", "\xed\xa0\x80", R"("\xED\xA0\x80")", R"("\xED\xA0\x80")", R"("<U+D800>")"},
      {"a sequence cut short", "\xe4\xb8", R"("\xE4\xB8")", R"("\xE4\xB8")", R"("<0xE4><0xB8>")"},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", R"("\xF4\x90\x80\x80")", R"("\xF4\x90\x80\x80")",
       R"("<0xF4><0x90><0x80><0x80>")"},
      // Only an escape of the Windows notation begins with <U+ or <0x.
      {"what reads as an escape", "<U+0007> <0x41> sort <in >out <u+1 <0X1",
       R"("<U+0007> <0x41> sort <in >out <u+1 <0X1")",
       R"("<U+0007> <0x41> sort <in >out <u+1 <0X1")",
       R"("<U+003C>U+0007> <U+003C>0x41> sort <in >out <u+1 <0X1")"},
  };
  for (const Case& c : cases) {
    // Rows share the three checks below, so the name is what tells a failing row apart.
    SCOPED_TRACE(std::string("case: ") + c.name);
    // EXPECT and not ASSERT, so that one run reports all three forms of a row and goes on to the
    // next.
    EXPECT_EQ(Quoted(c.text, kUtf8), c.utf8);
    EXPECT_EQ(Quoted(c.text, kAsciiOnly), c.asciiOnly);
    EXPECT_EQ(Quoted(c.text, kCodePoints), c.codePoints);
  }
  // Without a locale that reads UTF-8, every byte beyond ASCII is a byte in either notation.
  EXPECT_EQ(Quoted("\xc3\xa9\xed\xa0\x80", {Repertoire::kAsciiOnly, EscapeNotation::kCodePoint}),
            R"("<0xC3><0xA9><0xED><0xA0><0x80>")");
}

// Takes the typed text through normalising, reading and describing, so the expected lines depend
// on how the tail is split as well as on the wording.
std::string ReadingOf(std::string_view typed) {
  // The result of ReadSchedule is used unchecked, so the text must yield a schedule. One beginning
  // with Y or N needs at least seven characters after normalising: "YNN" would give none.
  return DescribeReading(*ReadSchedule(NormaliseTail(typed)), kUtf8);
}

TEST(DescribeReading, FormScheduleDaysAndCommand) {
  struct Case {
    std::string typed;
    std::string line;
  };
  // The quoted fields show where the tail is cut. "YES BACKUP" begins with Y and so is a mask of
  // seven characters, "YES BAC", whose one Y is in Sunday's place, leaving "KUP" as the command.
  // In "=5 x" the blank belongs to the two-character field, so the command is "x"; in "=15 x" the
  // field is full and the command keeps its blank.
  const Case cases[] = {
      {"mon backup.sh", R"(Day word "MON": on Mondays; command "backup.sh")"},
      {"6 x", R"(Day code "6": on Fridays; command "x")"},
      {"NYNYNYN backup.sh",
       R"(Mask "NYNYNYN": on Monday, Wednesday and Friday; command " backup.sh")"},
      {"NYNNNYN x", R"(Mask "NYNNNYN": on Monday and Friday; command " x")"},
      {"YES BACKUP", R"(Mask "YES BAC": on Sundays; command "KUP")"},
      {"yyyyyyy x", R"(Mask "YYYYYYY": on every day; command " x")"},
      {"=15 x", R"(Monthly "=15": on day 15 of the month; command " x")"},
      {"=5 x", R"(Monthly "=5 ": on day 5 of the month; command "x")"},
      {"=29 x",
       "Monthly \"=29\": on day 29 of the month (in February only in leap years); "
       "command \" x\""},
      {"=30 x", R"(Monthly "=30": on day 30 of the month (never in February); command " x")"},
      {"=31 x",
       "Monthly \"=31\": on day 31 of the month (only in the seven months of 31 "
       "days); command \" x\""},
      {"=L x", R"(Monthly "=L ": on the last day of the month; command "x")"},
      {"=l  report.sh", R"(Monthly "=L ": on the last day of the month; command " report.sh")"},
      {"FIR x", R"(Day word "FIR": on no day; command "x")"},
      {"MON",
       "Day word \"MON\": on Mondays; command \"\" (the interpreter alone, for you to "
       "work in)"},
      {"MON \x1b]0;x\a", R"(Day word "MON": on Mondays; command "\x1B]0;x\x07")"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadingOf(c.typed), c.line) << "case: " << c.typed;
}

// Covers the reasons by form: day words, single digits outside 1 to 7, masks without a Y, and
// monthly fields whose number is no day.
TEST(NeverRunsReason, SaysWhyAndWhatADayWordCouldHaveBeen) {
  struct Case {
    std::string typed;
    std::string reason;
  };
  // A std::string, so that the rows can append literals to it with +.
  const std::string dayWord = "Never runs: only the first three letters of a day word count, and ";
  // "TUH" shows both kinds of nearness: H changed to E gives TUE, and U and H swapped give THU, so
  // both are offered. "8" is read in the day word form, since only 1 to 7 make a day code, yet its
  // reason speaks of codes. In "NO BACKUP" the leading N makes a mask of "NO BACK".
  const Case cases[] = {
      {"FIR x", dayWord + "\"FIR\" names no weekday; it could have been FRI."},
      {"FIRST x", dayWord + "\"FIR\" names no weekday; it could have been FRI."},
      {"MO x", dayWord + "\"MO\" names no weekday; it could have been MON."},
      {"TH x", dayWord + "\"TH\" names no weekday; it could have been THU."},
      {"SU x", dayWord + "\"SU\" names no weekday; it could have been SUN."},
      {"T x", dayWord + "\"T\" names no weekday; it could have been TUE or THU."},
      {"WEN x", dayWord + "\"WEN\" names no weekday; it could have been WED."},
      {"MNO x", dayWord + "\"MNO\" names no weekday; it could have been MON."},
      // One letter changed or two neighbours swapped are the same nearness.
      {"TUH x", dayWord + "\"TUH\" names no weekday; it could have been TUE or THU."},
      {"TUSEDAY x", dayWord + "\"TUS\" names no weekday; it could have been TUE."},
      // No day word is near enough to tell which was meant.
      {"XYZ x", dayWord + "\"XYZ\" names no weekday; the day words are SUN, MON, TUE, WED, "
                          "THU, FRI and SAT."},
      {"SNA x", dayWord + "\"SNA\" names no weekday; the day words are SUN, MON, TUE, WED, "
                          "THU, FRI and SAT."},
      // Words of intent and masks of other habits, whose notes tell the form meant, are no
      // typos of a day word, however near their letters are to one.
      {"DAILY x", dayWord + "\"DAI\" names no weekday."},
      {"WEEKDAYS x", dayWord + "\"WEE\" names no weekday."},
      {"SMTWTFS x", dayWord + "\"SMT\" names no weekday."},
      {"1-5 x", dayWord + "\"1-5\" names no weekday."},
      {"8 x", "Never runs: \"8\" is no day code, which is 1 (Sunday) to 7 (Saturday)."},
      {"0", "Never runs: \"0\" is no day code, which is 1 (Sunday) to 7 (Saturday)."},
      {"NNNNNNN x", "Never runs: the mask \"NNNNNNN\" holds no Y, and only a Y marks a day."},
      {"NO BACKUP", "Never runs: the mask \"NO BACK\" holds no Y, and only a Y marks a day."},
      {"=32 x",
       "Never runs: the day field \"32\" reads as 32, and no month has more than 31 "
       "days."},
      {"=00 x", "Never runs: the day field \"00\" reads as 0, and the days of a month begin at 1."},
      {"=-5 x",
       "Never runs: the day field \"-5\" reads as -5, and the days of a month begin at "
       "1."},
      {"=.5 x", "Never runs: the day field \".5\" reads as 0.5, which is no whole day."},
      {"=LX x", "Never runs: the day field \"LX\" reads as 0, and the days of a month begin at 1."},
      {"=\x1b\x1b x",
       "Never runs: the day field \"\\x1B\\x1B\" reads as 0, and the days of a "
       "month begin at 1."},
  };
  for (const Case& c : cases) {
    // Kept in a variable because the check, the search for mistakes and the reason all need the
    // same schedule. As in ReadingOf, a row with too short a mask would yield none to dereference.
    const Schedule schedule = *ReadSchedule(NormaliseTail(c.typed));
    // NeverRunsReason is meant for schedules that run on no day, so a row that breaks this ends
    // the test before the call.
    ASSERT_FALSE(RunsOnSomeDay(schedule)) << "case: " << c.typed;
    // The mistakes found are passed on because they change the reason: "WEE" is one letter from
    // WED, but for WEEKDAYS the suggestion is left out, as a note already tells the form meant.
    EXPECT_EQ(
        NeverRunsReason(schedule, LikelyMistakes(schedule, CountWritten::kAfterEquals), kUtf8),
        c.reason)
        << "case: " << c.typed;
  }
}

// The dates are fixed and the mark is given by the caller, so the results do not depend on the day
// the test runs.
TEST(DateLine, IsoDateAndWeekday) {
  EXPECT_EQ(DateLine({2027, 2, 15}, DateMark::kToday), "2027-02-15 Mon (today)");
  // Five days after the Monday above, hence Saturday; with the other mark nothing follows the
  // weekday.
  EXPECT_EQ(DateLine({2027, 2, 20}, DateMark::kOtherDay), "2027-02-20 Sat");
  // The year is padded with zeros to four digits, and the month and day to two, which keeps listed
  // dates aligned.
  EXPECT_EQ(DateLine({1, 1, 1}, DateMark::kOtherDay), "0001-01-01 Mon");
  EXPECT_EQ(DateLine({9999, 12, 31}, DateMark::kOtherDay), "9999-12-31 Fri");
}

}  // namespace
}  // namespace quelb
