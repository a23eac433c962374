// The notes on likely mistakes: each mistake with its note, and no note at all for the schedules
// that are plainly meant, written out and generated in every spelling.
#include "schedule/notes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schedule/description.h"
#include "schedule/forms.h"
#include "schedule/tail.h"

namespace quelb {
namespace {

std::vector<std::string> NotesOf(std::string_view typed, CountWritten count) {
  return LikelyMistakeNotes(*ReadSchedule(NormaliseTail(typed)), count,
                            {Repertoire::kUtf8, EscapeNotation::kC});
}

const std::string kOneDay = "Note: a day word names one weekday by its first three letters, so ";
const std::string kMask =
    "Note: a schedule that begins with Y or N is a mask of seven days, Sunday first, so the mask "
    "is ";
const std::string kWriteMask = "; write seven Y or N, then a blank and the command.";
const std::string kMonthly =
    "Note: the day of a monthly schedule is the two characters after \"=\", here ";

TEST(LikelyMistakeNotes, EachMistakeWithWhatItDoesAndTheMeantForm) {
  struct Case {
    std::string typed;
    CountWritten count;
    std::vector<std::string> notes;
  };
  constexpr CountWritten kDefault = CountWritten::kDefault;
  constexpr CountWritten kN = CountWritten::kAfterEquals;
  const Case cases[] = {
      // Several days in one day word: only the first three letters count.
      {"MON,THU backup.sh",
       kN,
       {kOneDay + "\"MON,THU\" runs on Mondays alone; for Monday and Thursday write the mask "
                  "NYNNYNN."}},
      {"mon-fri x",
       kN,
       {kOneDay + "\"MON-FRI\" runs on Mondays alone; for Monday to Friday write the mask "
                  "NYYYYYN."}},
      {"MON.THU x",
       kN,
       {kOneDay + "\"MON.THU\" runs on Mondays alone; for Monday and Thursday write the mask "
                  "NYNNYNN."}},
      {"MONTHU x",
       kN,
       {kOneDay + "\"MONTHU\" runs on Mondays alone; for Monday and Thursday write the mask "
                  "NYNNYNN."}},
      {"Monday,Wednesday,Friday x",
       kN,
       {kOneDay + "\"MONDAY,WEDNESDAY,FRIDAY\" runs on Mondays alone; for Monday, Wednesday and "
                  "Friday write the mask NYNYNYN."}},
      {"Mon..Wed/Sat x",
       kN,
       {kOneDay + "\"MON..WED/SAT\" runs on Mondays alone; for Monday to Wednesday and Saturday "
                  "write the mask NYYYNNY."}},
      {"FRI-MON x",
       kN,
       {kOneDay + "\"FRI-MON\" runs on Fridays alone; for Friday to Monday write the mask "
                  "YYNNNYY."}},
      {"SUNSAT x",
       kN,
       {kOneDay + "\"SUNSAT\" runs on Sundays alone; for Sunday and Saturday write the mask "
                  "YNNNNNY."}},
      {"SUN-SAT x",
       kN,
       {kOneDay + "\"SUN-SAT\" runs on Sundays alone; for Sunday to Saturday write the mask "
                  "YYYYYYY."}},
      // Day codes in one word name no day at all.
      {"2-6 x",
       kN,
       {"Note: a day word names one weekday, and \"2-6\" names none; for Monday to Friday write "
        "the mask NYYYYYN."}},
      {"1,7 x",
       kN,
       {"Note: a day word names one weekday, and \"1,7\" names none; for Sunday and Saturday "
        "write the mask YNNNNNY."}},
      // Longer than three letters and no way of writing the day.
      {"MONX x",
       kN,
       {kOneDay + "\"MONX\" runs on Mondays alone; for Mondays write MON, and for several days "
                  "a mask of seven Y or N, Sunday first."}},
      {"MON, THU x",
       kN,
       {kOneDay + "\"MON,\" runs on Mondays alone; for Mondays write MON, and for several days a "
                  "mask of seven Y or N, Sunday first."}},
      {"MON\tx y",
       kN,
       {kOneDay + "\"MON\\tX\" runs on Mondays alone; for Mondays write MON, and for several "
                  "days a mask of seven Y or N, Sunday first."}},
      // A mask that is no mask, or whose command does not begin after a blank.
      {"YES BACKUP", kN, {kMask + R"("YES BAC" and the command "KUP")" + kWriteMask}},
      {"Nightly.sh", kN, {kMask + R"("NIGHTLY" and the command ".sh")" + kWriteMask}},
      {"NYNNNNNN x", kN, {kMask + R"("NYNNNNN" and the command "N x")" + kWriteMask}},
      {"NYNNYN x", kN, {kMask + R"("NYNNYN " and the command "x")" + kWriteMask}},
      {"NNNNNNNx", kN, {kMask + R"("NNNNNNN" and the command "x")" + kWriteMask}},
      {"nynnnnn\tx", kN, {kMask + R"("NYNNNNN" and the command "\tx")" + kWriteMask}},
      // A monthly day run into its command.
      {"=1.5 x",
       kN,
       {kMonthly + "\"1.\", day 1, and the command \"5 x\" begins right after them; for day 1 "
                   "write =01, then a blank and the command."}},
      {"=1,15 x",
       kN,
       {kMonthly + "\"1,\", day 1, and the command \"15 x\" begins right after them; for day 1 "
                   "write =01, then a blank and the command."}},
      {"=123 x",
       kN,
       {kMonthly + "\"12\", day 12, and the command \"3 x\" begins right after them; for day 12 "
                   "write =12, then a blank and the command."}},
      // The last day of the month written out, read as a field and a command.
      {"=LAST x",
       kN,
       {kMonthly + "\"LA\", and the command \"ST x\" begins right after them; for the last day "
                   "of the month write =L, then a blank and the command."}},
      {"=lastday backup.sh",
       kN,
       {kMonthly + "\"LA\", and the command \"stday backup.sh\" begins right after them; for the "
                   "last day of the month write =L, then a blank and the command."}},
      {"=End",
       kN,
       {kMonthly + "\"EN\", and the command \"d\" begins right after them; for the last day of "
                   "the month write =L, then a blank and the command."}},
      {"==15 x",
       kN,
       {kMonthly + "\"=1\", and the command \"5 x\" begins right after them; write the day as "
                   "two digits, then a blank and the command."}},
      // The count meant for --next taken as the schedule.
      {"3 MON x",
       kDefault,
       {"Note: the schedule is \"3\", the day code of Tuesdays, and the command \"MON x\"; for "
        "three dates write --next=3."}},
      {"8 mon",
       kDefault,
       {R"(Note: the schedule is "8" and the command "mon"; for eight dates write --next=8.)"}},
      {"5 NYNNYNN x",
       kDefault,
       {"Note: the schedule is \"5\", the day code of Thursdays, and the command \"NYNNYNN x\"; "
        "for five dates write --next=5."}},
      {"3 =L x",
       kDefault,
       {"Note: the schedule is \"3\", the day code of Tuesdays, and the command \"=L x\"; for "
        "three dates write --next=3."}},
      {"2 =15 x",
       kDefault,
       {"Note: the schedule is \"2\", the day code of Mondays, and the command \"=15 x\"; for two "
        "dates write --next=2."}},
      {"9 Mon-Fri x",
       kDefault,
       {"Note: the schedule is \"9\" and the command \"Mon-Fri x\"; for nine dates write "
        "--next=9."}},
      // Two mistakes at once, each with its note.
      {"3 MON,THU",
       kDefault,
       {"Note: the schedule is \"3\", the day code of Tuesdays, and the command \"MON,THU\"; for "
        "three dates write --next=3."}},
      // Text from the command line is quoted and escaped in a note as everywhere.
      {"YES\x1b[2J x", kN, {kMask + R"("YES\x1B[2J" and the command " x")" + kWriteMask}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case: " + c.typed);
    EXPECT_EQ(NotesOf(c.typed, c.count), c.notes);
  }
}

// Schedules read as they were meant: no note, however the count of dates was written.
TEST(LikelyMistakeNotes, NoneForAPlainlyMeantSchedule) {
  const char* const plain[] = {
      "MON x",
      "MONDAY x",
      "NYNYNYN x",
      "=15 x",
      "3 x",
      "mon x",
      "Monday x",
      "TUESDAY x",
      "=01 x",
      "YYYYYYY x",
      "TUES x",
      "Thurs x",
      "WEDS x",
      "Mondays x",
      "Fridays backup.sh",
      "wed",
      "NYNNYNN",
      "nynnynn  x",
      "=5 x",
      "=&7 x",
      "MON MON,THU",
      "MON YES BACKUP",
      "3 backup.sh",
      "3 monitor.sh",
      "7 nightly.sh",
      "1 sat-backup.sh",
      "=31 report.sh",
      "=L x",
      "=l  x",
      "MON -x",
      "MON,MON x",
      "SUN",
      // Never running, with its own reason, and nothing more to say.
      "FIR x",
      "FIRST x",
      "8 x",
      "12 x",
      "NNNNNNN x",
      "=32 x",
      "=.5 x",
      "=00 x",
      "XYZ x",
      // A day code stands alone: a digit run into a day word lists no days.
      "1MON x",
      "",
  };
  for (const char* typed : plain) {
    for (const CountWritten count : {CountWritten::kDefault, CountWritten::kAfterEquals}) {
      EXPECT_EQ(NotesOf(typed, count), std::vector<std::string>{}) << "case: " << typed;
    }
  }
}

// The count note is the preview's alone: without a count, as in a quiet run, the notes are those
// of --next=N, whatever follows the digit.
TEST(LikelyMistakeNotes, WithoutACountNoneIsMistakenForTheSchedule) {
  for (const char* typed : {"3 MON x", "8 mon", "5 NYNNYNN x", "2 =15 x", "9 Mon-Fri x",
                            "3 MON,THU", "MON,THU x", "YES BACKUP", "=1,15 x", "3 x"}) {
    SCOPED_TRACE(typed);
    EXPECT_EQ(NotesOf(typed, CountWritten::kNone), NotesOf(typed, CountWritten::kAfterEquals));
  }
}

// Every spelling of a plain schedule: each day's word and its whole name in every mix of
// capitals, the day codes, every mask of Y and N in capitals and in small letters, and every
// day of the month, the last day among them; each alone and before a command.
std::vector<std::string> PlainSchedules() {
  std::vector<std::string> schedules;
  for (const char* name : kDayNames) {
    const std::string full = UpperCaseLetters(name);
    for (const std::string& word : {full.substr(0, 3), full}) {
      for (unsigned small = 0; small < (1U << word.size()); ++small) {
        std::string spelt = word;
        for (size_t i = 0; i < spelt.size(); ++i) {
          if ((small >> i) & 1U) spelt[i] = static_cast<char>(spelt[i] - 'A' + 'a');
        }
        schedules.push_back(spelt);
      }
    }
  }
  for (char code = '1'; code <= '7'; ++code) schedules.emplace_back(1, code);
  for (unsigned days = 0; days < 128; ++days) {
    std::string mask;
    for (int i = 0; i < 7; ++i) mask += (days >> i) & 1U ? 'Y' : 'N';
    schedules.push_back(mask);
    for (char& c : mask) c = static_cast<char>(c - 'A' + 'a');
    schedules.push_back(mask);
  }
  for (int day = 1; day <= 31; ++day) {
    schedules.push_back((day < 10 ? "=0" : "=") + std::to_string(day));
  }
  schedules.emplace_back("=L");
  schedules.emplace_back("=l");
  return schedules;
}

TEST(LikelyMistakeNotes, NoneForAnySpellingOfAPlainSchedule) {
  const std::vector<std::string> schedules = PlainSchedules();
  ASSERT_GT(schedules.size(), 1000U);
  for (const std::string& schedule : schedules) {
    for (const char* command : {" backup.sh", " x", "  two blanks.sh -v", " echo MONDAY"}) {
      for (const CountWritten count : {CountWritten::kDefault, CountWritten::kAfterEquals}) {
        const std::string typed = schedule + command;
        ASSERT_EQ(NotesOf(typed, count), std::vector<std::string>{}) << "case: " << typed;
        // A monthly schedule needs its command; the others run the interpreter alone.
        if (!schedule.starts_with('=')) {
          ASSERT_EQ(NotesOf(schedule, count), std::vector<std::string>{}) << "case: " << schedule;
        }
      }
    }
  }
}

}  // namespace
}  // namespace quelb
