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

// Takes a tail as typed through the steps a note depends on: normalise it, read the schedule, find
// its likely mistakes as values, then word those values. The tests compare final sentences, so a
// change in the reading, the finding or the wording can each make a row fail.
std::vector<std::string> NotesOf(std::string_view typed, CountWritten count) {
  // The result of ReadSchedule is dereferenced with no check, so a caller may pass only text that
  // reads as a schedule. A monthly day with no command after it must stay out, while the empty
  // string has to read as a schedule because the plain list below holds it. The schedule is kept
  // in a local because the next statement uses it twice.
  const Schedule schedule = *ReadSchedule(NormaliseTail(typed));
  return LikelyMistakeNotes(schedule, LikelyMistakes(schedule, count),
                            {Repertoire::kUtf8, EscapeNotation::kC});
}

// Built byte by byte, so that no literal of the test holds a direction control.
const std::string kRightToLeftOverride = {'\xe2', '\x80', '\xae'};

// Opens the notes for a word that lists several days and for a long word that is no spelling of
// its day. The text equals kNamesNone letter for letter, so a change of wording has to be made in
// both.
const std::string kOneDay = "Note: a day word names one weekday by its first three letters, so ";
// For a mask that holds more than Y and N, or whose command does not follow a blank. A row goes on
// with the seven characters taken as the mask and then the rest: YES BACKUP gives "YES BAC" and
// the command "KUP".
const std::string kMask =
    "Note: a schedule that begins with Y or N is a mask of seven days, Sunday first, so the mask "
    "is ";
// Shares its start with kMask but leaves the sentence open for a mask that is also a word of
// intent. NIGHTLY has seven letters and its one Y stands last, so it runs on Saturdays and the
// note can name that day.
const std::string kAMask =
    "Note: a schedule that begins with Y or N is a mask of seven days, Sunday first, so ";
// Closes the rows opened by kMask, after the quoted command. The semicolon belongs to this piece,
// so a row must not add one.
const std::string kWriteMask = "; write seven Y or N, then a blank and the command.";
// Ends just before the quoted field, which is two characters whatever they are. For "=1.5 x" the
// row continues with "1." as the field and "5 x" as the command; for "=LAST x" the field is "LA",
// which names no numbered day, so the row gives none.
const std::string kMonthly =
    "Note: the day of a monthly schedule is the two characters after \"=\", here ";
// For days written over several words. The row for "0 6 x" spells out its own opening instead,
// because there the first word names no day and the sentence takes another turn after "one word".
const std::string kApart = "Note: a schedule is one word, so ";
// Same text as kOneDay, used for words of intent and for masks of day letters or digits. Most of
// these name no day, but MONTHLY starts with MON, so its row goes on with "runs on Mondays alone".
const std::string kNamesNone = "Note: a day word names one weekday by its first three letters, so ";
// For a day word made of digits that is not a lone day code, such as "1-5" or "0". "MON,3" has a
// digit too but opens with kOneDay, since its first three letters do name a day.
const std::string kCodeAlone =
    "Note: a day code is one digit alone, 1 for Sunday to 7 for Saturday, so ";
// Carries a comma at both ends because it stands between the days meant and the word "write". It
// appears when digits were among the days, for the two numberings differ by one: in "3 5 x" the
// day code 3 runs on Tuesdays, while cron's 3 and 5 are Wednesday and Friday.
const std::string kCron = ", as cron numbers the days (0 or 7 for Sunday),";
// For a monthly day followed by more days as words of their own. The row continues with the day
// that does run and the command it gets, so "=15 =30 x" runs " =30 x" on day 15.
const std::string kOneMonthDay = "Note: a monthly schedule names one day of the month, so on ";

// Each row expects one note, although some tails fit more than one kind, so the table also pins
// the order of the checks. "MON-WED fri x" is a list in one word and also days written apart; days
// apart are looked for first, and the note therefore covers Monday to Wednesday and Friday
// together.
TEST(LikelyMistakeNotes, EachMistakeWithWhatItDoesAndTheMeantForm) {
  // One row: the tail, how the count was asked for, and the notes expected in full.
  struct Case {
    // A std::string rather than a literal, so that a row can append kRightToLeftOverride to its
    // tail.
    std::string typed;
    // Matters only where a lone digit from 1 to 9 comes first: "3 Mon Fri" stands in the table
    // twice and gets a different note for each count.
    CountWritten count;
    // A list, so that a second note, or a missing one, fails the row as surely as wrong words do.
    std::vector<std::string> notes;
  };
  // The count of a bare --next, the one value under which CountMistake can find anything. With "3
  // MON x" it takes the 3 for a count, and the search for days written apart is then skipped,
  // which leaves a single note.
  constexpr CountWritten kDefault = CountWritten::kDefault;
  // With the count written after the equals sign CountMistake returns at once, so these rows reach
  // the other kinds even when the tail starts with a digit.
  constexpr CountWritten kN = CountWritten::kAfterEquals;
  // Two rows worth tracing. In "1010100" the ones stand at positions 0, 2 and 4: from Sunday these
  // are Sunday, Tuesday and Thursday, from Monday each moves on by one to Monday, Wednesday and
  // Friday, so the note offers both masks. "1111111" gives the same days either way and offers
  // one. In "Mon Wed Fri x" the command starts at 4 of the line and the days end at 11, so the
  // meant command starts at 11 + 1 - 4 = 8 of "Wed Fri x", which is "x".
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
      // Digits with other days are cron's numbers: 0 or 7 Sunday, 1 Monday to 6 Saturday.
      {"1-5 x",
       kN,
       {kCodeAlone + "\"1-5\" names no day; for Monday to Friday" + kCron +
        " write the mask NYYYYYN."}},
      {"1,3,5 x",
       kN,
       {kCodeAlone + "\"1,3,5\" names no day; for Monday, Wednesday and Friday" + kCron +
        " write the mask NYNYNYN."}},
      {"0-6 x",
       kN,
       {kCodeAlone + "\"0-6\" names no day; for Sunday to Saturday" + kCron +
        " write the mask YYYYYYY."}},
      {"0-7 x",
       kN,
       {kCodeAlone + "\"0-7\" names no day; for Sunday to Saturday" + kCron +
        " write the mask YYYYYYY."}},
      {"5-7 x",
       kN,
       {kCodeAlone + "\"5-7\" names no day; for Friday to Sunday" + kCron +
        " write the mask YNNNNYY."}},
      {"2-6 x",
       kN,
       {kCodeAlone + "\"2-6\" names no day; for Tuesday to Saturday" + kCron +
        " write the mask NNYYYYY."}},
      {"1,7 x",
       kN,
       {kCodeAlone + "\"1,7\" names no day; for Monday and Sunday" + kCron +
        " write the mask YYNNNNN."}},
      {"0 x", kN, {kCodeAlone + "\"0\" names no day; for Sundays" + kCron + " write SUN."}},
      {"MON,3 x",
       kN,
       {kOneDay + "\"MON,3\" runs on Mondays alone; for Monday and Wednesday" + kCron +
        " write the mask NYNYNNN."}},
      // Days written apart: a run reads the first word as the schedule, the rest as the
      // command.
      {"Mon Wed Fri x",
       kN,
       {kApart + "\"MON\" runs on Mondays alone, with the command \"Wed Fri x\"; for Monday, "
                 "Wednesday and Friday write the mask NYNYNYN, then a blank and the command "
                 "\"x\"."}},
      {"Tue Thu x",
       kN,
       {kApart + "\"TUE\" runs on Tuesdays alone, with the command \"Thu x\"; for Tuesday and "
                 "Thursday write the mask NNYNYNN, then a blank and the command \"x\"."}},
      {"Mon to Fri x",
       kN,
       {kApart + "\"MON\" runs on Mondays alone, with the command \"to Fri x\"; for Monday to "
                 "Friday write the mask NYYYYYN, then a blank and the command \"x\"."}},
      {"Mon - Fri x",
       kN,
       {kApart + "\"MON\" runs on Mondays alone, with the command \"- Fri x\"; for Monday to "
                 "Friday write the mask NYYYYYN, then a blank and the command \"x\"."}},
      {"mon through fri backup.sh -v",
       kN,
       {kApart + "\"MON\" runs on Mondays alone, with the command \"through fri backup.sh "
                 "-v\"; for Monday to Friday write the mask NYYYYYN, then a blank and the "
                 "command \"backup.sh -v\"."}},
      {"Monday Wednesday x",
       kN,
       {kApart + "\"MONDAY\" runs on Mondays alone, with the command \"Wednesday x\"; for "
                 "Monday and Wednesday write the mask NYNYNNN, then a blank and the command "
                 "\"x\"."}},
      {"Mon and Wed x",
       kN,
       {kApart + "\"MON\" runs on Mondays alone, with the command \"and Wed x\"; for Monday "
                 "and Wednesday write the mask NYNYNNN, then a blank and the command \"x\"."}},
      {"Mon, Wed, Fri x",
       kN,
       {kApart + "\"MON,\" runs on Mondays alone, with the command \"Wed, Fri x\"; for Monday, "
                 "Wednesday and Friday write the mask NYNYNYN, then a blank and the command "
                 "\"x\"."}},
      {"Sat Sun x",
       kN,
       {kApart + "\"SAT\" runs on Saturdays alone, with the command \"Sun x\"; for Saturday and "
                 "Sunday write the mask YNNNNNY, then a blank and the command \"x\"."}},
      {"Mon Mon x",
       kN,
       {kApart + "\"MON\" runs on Mondays alone, with the command \"Mon x\"; for Mondays write "
                 "MON, then a blank and the command \"x\"."}},
      {"MON MON,THU",
       kN,
       {kApart + "\"MON\" runs on Mondays alone, with the command \"MON,THU\"; for Monday and "
                 "Thursday write the mask NYNNYNN, then a blank and the command."}},
      {"MON sat",
       kN,
       {kApart + "\"MON\" runs on Mondays alone, with the command \"sat\"; for Monday and "
                 "Saturday write the mask NYNNNNY, then a blank and the command."}},
      {"MON-WED fri x",
       kN,
       {kApart + "\"MON-WED\" runs on Mondays alone, with the command \"fri x\"; for Monday to "
                 "Wednesday and Friday write the mask NYYYNYN, then a blank and the command "
                 "\"x\"."}},
      {"3 5 x",
       kN,
       {kApart +
        "\"3\" runs on Tuesdays alone, with the command \"5 x\"; for Wednesday and "
        "Friday" +
        kCron +
        " write the mask NNNYNYN, then a blank and the command "
        "\"x\"."}},
      {"1 - 5 x",
       kN,
       {kApart +
        "\"1\" runs on Sundays alone, with the command \"- 5 x\"; for Monday to "
        "Friday" +
        kCron +
        " write the mask NYYYYYN, then a blank and the command "
        "\"x\"."}},
      {"0 6 x",
       kN,
       {"Note: a schedule is one word, and \"0\" names no day, so it never runs; for Sunday and "
        "Saturday" +
        kCron + " write the mask YNNNNNY, then a blank and the command \"x\"."}},
      // Words of intent, told as such: the form for what they ask.
      {"DAILY x",
       kN,
       {kNamesNone + "\"DAILY\" names none and never runs; for every day write "
                     "the mask YYYYYYY."}},
      {"everyday x",
       kN,
       {kNamesNone + "\"EVERYDAY\" names none and never runs; for every day "
                     "write the mask YYYYYYY."}},
      {"Every x",
       kN,
       {kNamesNone + "\"EVERY\" names none and never runs; for every day write "
                     "the mask YYYYYYY."}},
      {"ALL x",
       kN,
       {kNamesNone + "\"ALL\" names none and never runs; for every day write the "
                     "mask YYYYYYY."}},
      {"* x",
       kN,
       {kNamesNone + "\"*\" names none and never runs; for every day write the mask "
                     "YYYYYYY."}},
      {"@daily x",
       kN,
       {kNamesNone + "\"@DAILY\" names none and never runs; for every day write "
                     "the mask YYYYYYY."}},
      {"@midnight x",
       kN,
       {kNamesNone + "\"@MIDNIGHT\" names none and never runs; for every day "
                     "write the mask YYYYYYY."}},
      {"nightly x",
       kN,
       {kAMask + "\"NIGHTLY\" runs on Saturdays alone, with the command \" x\"; for every day "
                 "write the mask YYYYYYY, then a blank and the command."}},
      {"Nightly.sh",
       kN,
       {kAMask + "\"NIGHTLY\" runs on Saturdays alone, with the command \".sh\"; for every day "
                 "write the mask YYYYYYY, then a blank and the command."}},
      {"WEEKDAYS x",
       kN,
       {kNamesNone + "\"WEEKDAYS\" names none and never runs; for Monday to "
                     "Friday write the mask NYYYYYN."}},
      {"weekday x",
       kN,
       {kNamesNone + "\"WEEKDAY\" names none and never runs; for Monday to "
                     "Friday write the mask NYYYYYN."}},
      {"Workdays x",
       kN,
       {kNamesNone + "\"WORKDAYS\" names none and never runs; for Monday to "
                     "Friday write the mask NYYYYYN."}},
      {"WEEKENDS x",
       kN,
       {kNamesNone + "\"WEEKENDS\" names none and never runs; for Sunday and "
                     "Saturday write the mask YNNNNNY."}},
      {"weekend x",
       kN,
       {kNamesNone + "\"WEEKEND\" names none and never runs; for Sunday and "
                     "Saturday write the mask YNNNNNY."}},
      {"WEEKLY x",
       kN,
       {kNamesNone + "\"WEEKLY\" names none and never runs; for one day a week "
                     "write the day word of that day, such as MON."}},
      {"@weekly x",
       kN,
       {kNamesNone + "\"@WEEKLY\" names none and never runs; for one day a "
                     "week write the day word of that day, such as MON."}},
      {"monthly x",
       kN,
       {kNamesNone + "\"MONTHLY\" runs on Mondays alone; for one day a month "
                     "write that day, such as =01 for the 1st or =L for the "
                     "last."}},
      {"@MONTHLY x",
       kN,
       {kNamesNone + "\"@MONTHLY\" names none and never runs; for one day a "
                     "month write that day, such as =01 for the 1st or =L for "
                     "the last."}},
      // EVERY and what it names, over two words.
      {"every day x",
       kN,
       {kNamesNone + "\"EVERY\" names none and never runs; for every day "
                     "write the mask YYYYYYY, then a blank and the command "
                     "\"x\"."}},
      {"all weekdays x",
       kN,
       {kNamesNone + "\"ALL\" names none and never runs; for Monday to "
                     "Friday write the mask NYYYYYN, then a blank and the "
                     "command \"x\"."}},
      {"every monday and wednesday x",
       kN,
       {kNamesNone + "\"EVERY\" names none and never runs; for Monday and Wednesday write the "
                     "mask NYNYNNN, then a blank and the command \"x\"."}},
      {"every sunday",
       kN,
       {kNamesNone + "\"EVERY\" names none and never runs; for Sundays "
                     "write SUN."}},
      // Masks of other habits: the days' letters, from Monday or from Sunday, and 1 and 0.
      {"MTWTF-- x",
       kN,
       {kNamesNone + "\"MTWTF--\" names none and never runs; for Monday to "
                     "Friday write the mask NYYYYYN, seven Y or N from "
                     "Sunday."}},
      {"m-w-f-- x",
       kN,
       {kNamesNone + "\"M-W-F--\" names none and never runs; for Monday, "
                     "Wednesday and Friday write the mask NYNYNYN, seven Y or N "
                     "from Sunday."}},
      {"SMTWTFS x",
       kN,
       {kNamesNone + "\"SMTWTFS\" names none and never runs; for every day "
                     "write the mask YYYYYYY, seven Y or N from Sunday."}},
      {"-M-W-F- x",
       kN,
       {kNamesNone + "\"-M-W-F-\" names none and never runs; for Monday, "
                     "Wednesday and Friday write the mask NYNYNYN, seven Y or N "
                     "from Sunday."}},
      {"S_____S x",
       kN,
       {kNamesNone + "\"S_____S\" names none and never runs; for Sunday and "
                     "Saturday write the mask YNNNNNY, seven Y or N from "
                     "Sunday."}},
      {"1010100 x",
       kN,
       {kNamesNone + "\"1010100\" names none and never runs; for Sunday, Tuesday and Thursday "
                     "write the mask YNYNYNN, seven Y or N from Sunday; if its first digit "
                     "stands for Monday, for Monday, Wednesday and Friday write NYNYNYN."}},
      {"1111100 x",
       kN,
       {kNamesNone + "\"1111100\" names none and never runs; for Sunday to Thursday write the "
                     "mask YYYYYNN, seven Y or N from Sunday; if its first digit stands for "
                     "Monday, for Monday to Friday write NYYYYYN."}},
      {"1111111 x",
       kN,
       {kNamesNone + "\"1111111\" names none and never runs; for every day "
                     "write the mask YYYYYYY, seven Y or N from Sunday."}},
      // Longer than three letters and no way of writing the day.
      {"MONX x",
       kN,
       {kOneDay + "\"MONX\" runs on Mondays alone; for Mondays write MON, and for several days "
                  "a mask of seven Y or N, Sunday first."}},
      {"MON, x",
       kN,
       {kOneDay + "\"MON,\" runs on Mondays alone; for Mondays write MON, and for several days a "
                  "mask of seven Y or N, Sunday first."}},
      {"MON\tx y",
       kN,
       {kOneDay + "\"MON\\tX\" runs on Mondays alone; for Mondays write MON, and for several "
                  "days a mask of seven Y or N, Sunday first."}},
      // A mask that is no mask, or whose command does not begin after a blank.
      {"YES BACKUP", kN, {kMask + R"("YES BAC" and the command "KUP")" + kWriteMask}},
      {"NYNNNNNN x", kN, {kMask + R"("NYNNNNN" and the command "N x")" + kWriteMask}},
      {"NYNNYN x", kN, {kMask + R"("NYNNYN " and the command "x")" + kWriteMask}},
      {"NNNNNNNx", kN, {kMask + R"("NNNNNNN" and the command "x")" + kWriteMask}},
      {"nynnnnn\tx", kN, {kMask + R"("NYNNNNN" and the command "\tx")" + kWriteMask}},
      // A monthly day run into its command.
      {"=1.5 x",
       kN,
       {kMonthly + "\"1.\", day 1, and the command \"5 x\" begins right after them; for day 1 "
                   "write =01, then a blank and the command."}},
      {"=1st x",
       kN,
       {kMonthly + "\"1S\", day 1, and the command \"t x\" begins right after them; for day 1 "
                   "write =01, then a blank and the command."}},
      {"=15th x",
       kN,
       {kMonthly + "\"15\", day 15, and the command \"th x\" begins right after them; for day "
                   "15 write =15, then a blank and the command."}},
      // A field of two digits that is no day is not asked for two digits.
      {"=32x",
       kN,
       {kMonthly + "\"32\", and the command \"x\" begins right after them; write a day from 01 "
                   "to 31, then a blank and the command."}},
      // Days of the month listed in the field, where each needs a schedule of its own.
      {"=1,15 x",
       kN,
       {kMonthly + "\"1,\", day 1, and the command \"15 x\" begins right after them; for day 1 "
                   "and day 15 write two crontab lines or two calls, one with =01 and one with "
                   "=15, each followed by a blank and the command \"x\"."}},
      {"=15,30,l backup.sh",
       kN,
       {kMonthly + "\"15\", day 15, and the command \",30,l backup.sh\" begins right after "
                   "them; for day 15, day 30 and the last day write three crontab lines or three "
                   "calls, one with =15, one with =30 and one with =L, each followed by a blank "
                   "and the command \"backup.sh\"."}},
      {"=1,1 x",
       kN,
       {kMonthly + "\"1,\", day 1, and the command \"1 x\" begins right after them; for day 1 "
                   "write =01, then a blank and the command \"x\"."}},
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
      // Days of the month written apart: the command begins with the next.
      {"=15 =30 x",
       kN,
       {kOneMonthDay + "day 15 it runs the command \" =30 x\"; for day 15 and day 30 write two "
                       "crontab lines or two calls, one with =15 and one with =30, each followed "
                       "by a blank and the command \"x\"."}},
      {"=1 =15 backup.sh",
       kN,
       {kOneMonthDay + "day 1 it runs the command \"=15 backup.sh\"; for day 1 and day 15 write "
                       "two crontab lines or two calls, one with =01 and one with =15, each "
                       "followed by a blank and the command \"backup.sh\"."}},
      {"=l and =15",
       kN,
       {kOneMonthDay + "the last day it runs the command \"and =15\"; for the last day and day "
                       "15 write two crontab lines or two calls, one with =L and one with =15, "
                       "each followed by a blank and the command."}},
      {"=15 =15 x",
       kN,
       {kOneMonthDay + "day 15 it runs the command \" =15 x\"; for day 15 write =15, then a "
                       "blank and the command \"x\"."}},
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
      // Days written apart after a count taken for the schedule: the count's note tells what
      // they are; with the count written after "=", they are days written apart.
      {"3 Mon Fri",
       kDefault,
       {"Note: the schedule is \"3\", the day code of Tuesdays, and the command \"Mon Fri\"; "
        "for three dates write --next=3."}},
      {"3 Mon Fri",
       kN,
       {kApart +
        "\"3\" runs on Tuesdays alone, with the command \"Mon Fri\"; for Wednesday, "
        "Monday and Friday" +
        kCron +
        " write the mask NYNYNYN, then a blank and the "
        "command."}},
      // A count taken for the schedule, before a list of days: the count's note alone.
      {"3 MON,THU",
       kDefault,
       {"Note: the schedule is \"3\", the day code of Tuesdays, and the command \"MON,THU\"; for "
        "three dates write --next=3."}},
      // Text from the command line is quoted and escaped in a note as everywhere.
      {"YES\x1b[2J x", kN, {kMask + R"("YES\x1B[2J" and the command " x")" + kWriteMask}},
      {"MON TUE \x1b]0;x\a",
       kN,
       {kApart + R"("MON" runs on Mondays alone, with the command "TUE \x1B]0;x\x07"; for Monday )"
                 R"(and Tuesday write the mask NYYNNNN, then a blank and the command )"
                 R"("\x1B]0;x\x07".)"}},
      {"=1,15 " + kRightToLeftOverride,
       kN,
       {kMonthly + "\"1,\", day 1, and the command \"15 \\u202E\" begins right after them; for "
                   "day 1 and day 15 write two crontab lines or two calls, one with =01 and one "
                   "with =15, each followed by a blank and the command \"\\u202E\"."}},
  };
  // The rows do not depend on each other, so a new one may go anywhere in the table.
  for (const Case& c : cases) {
    // Adds the tail to a failure's message; the trace ends with the loop's turn, so it cannot be
    // shown for a later row.
    SCOPED_TRACE("case: " + c.typed);
    // EXPECT rather than ASSERT, so one failing row does not hide the rest.
    EXPECT_EQ(NotesOf(c.typed, c.count), c.notes);
  }
}

// Schedules read as they were meant: no note, however the count of dates was written.
TEST(LikelyMistakeNotes, NoneForAPlainlyMeantSchedule) {
  // Several tails stop just short of a mistake. In "=15 =32 x" the 32 is past 31, so one day is
  // found where two are needed. In "=15 and x" the joining word is passed over, but no day follows
  // it. "------S x" has its only letter at the last place, where S fits a mask from Sunday and one
  // from Monday, so no first day can be told and nothing is said. "MON,MON x" lists just the day
  // it runs on.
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
      // A command whose first word only looks like a day, or that names days later on.
      "MON sunday.sh",
      "FRI ./sat",
      "MON monitor",
      "TUE date",
      "WED wed-report",
      "SAT sat-backup.sh",
      "MON echo MONDAY",
      "MON thunar",
      "MON fridge",
      "MON 7z a backup.7z",
      "MON 1>&2 x",
      "MON and x",
      "MON to",
      "MON - x",
      "=15 and x",
      "=15 =32 x",
      "=15 =1.5 x",
      "=5 x =15",
      "NYNNNNN MON x",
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
      "0000000 x",
      "------S x",
      "FIR MON x",
      // A day code stands alone: a digit run into a day word lists no days.
      "1MON x",
      "",
  };
  // Tails that never run, such as "FIR x", belong here as well: this test asks only that no likely
  // mistake is noted, not that the schedule matches a day.
  for (const char* typed : plain) {
    // The count is only ever compared with kDefault, so these two values take both branches. They
    // matter for tails such as "3 backup.sh", where the digit must stay a day code because the
    // word after it is no schedule.
    for (const CountWritten count : {CountWritten::kDefault, CountWritten::kAfterEquals}) {
      // The empty list is written with its type because a bare pair of braces gives the macro's
      // template nothing to deduce from. The case is printed only on failure.
      EXPECT_EQ(NotesOf(typed, count), std::vector<std::string>{}) << "case: " << typed;
    }
  }
}

// The count note is the preview's alone: without a count, as in a quiet run, the notes are those
// of --next=N, whatever follows the digit.
TEST(LikelyMistakeNotes, WithoutACountNoneIsMistakenForTheSchedule) {
  // The first six tails start with a digit and a schedule word, so a bare --next would take the
  // digit for a count. The last four show that other notes, or none for "3 x", do not change
  // either.
  for (const char* typed : {"3 MON x", "8 mon", "5 NYNNYNN x", "2 =15 x", "9 Mon-Fri x",
                            "3 MON,THU", "MON,THU x", "YES BACKUP", "=1,15 x", "3 x"}) {
    // Both sides of the comparison come from the same tail, so the lists of notes alone might not
    // tell which one failed.
    SCOPED_TRACE(typed);
    // Compares the two results with each other, not with set texts, so it would hold even if both
    // were wrong in the same way. The wording itself is checked by the table of cases above.
    EXPECT_EQ(NotesOf(typed, CountWritten::kNone), NotesOf(typed, CountWritten::kAfterEquals));
  }
}

// Every mix of capitals of a word.
std::vector<std::string> EveryCase(const std::string& word) {
  // Works by counting: each number below 2 to the power of the word's length stands for one choice
  // of small letters. The word must be made of capitals A to Z.
  std::vector<std::string> spellings;
  // Bit i set means letter i is small. For MON there are 8 turns: 0 leaves MON, 5 (binary 101)
  // gives mOn, and 7 gives mon. The list doubles with each letter, so a word of ten letters
  // already has 1024 spellings.
  for (unsigned small = 0; small < (1U << word.size()); ++small) {
    // Starts again from the capitals on each turn, as the change below is right only for a letter
    // that is still a capital.
    std::string spelt = word;
    for (size_t i = 0; i < spelt.size(); ++i) {
      // Moves a capital to its small letter by the fixed distance between the two alphabets. The
      // sum is an int, hence the cast back to char. Any other character would turn into something
      // unrelated.
      if ((small >> i) & 1U) spelt[i] = static_cast<char>(spelt[i] - 'A' + 'a');
    }
    // Each number sets a different group of letters, so no spelling comes twice for one word.
    spellings.push_back(spelt);
  }
  return spellings;
}

// Every spelling of a plain schedule: each day's name cut anywhere after its third letter, with
// a plural S or without (MON, TUES, WEDS, THURS, MONDAYS), in every mix of capitals; the day
// codes; every mask of Y and N in capitals and in small letters; and every day of the month with
// and without a leading zero, the last day among them.
std::vector<std::string> PlainSchedules() {
  // Whatever is added to this list must draw no note with any command of the test below, under
  // either count.
  std::vector<std::string> schedules;
  for (const char* name : kDayNames) {
    // EveryCase changes capitals only, so the name is put in capitals first.
    const std::string full = UpperCaseLetters(name);
    // Three letters are the least that name a day. Monday is cut to MON, MOND, MONDA and MONDAY,
    // and the last turn takes the full name.
    for (size_t length = 3; length <= full.size(); ++length) {
      // The plural doubles the number of words and can repeat one: TUE with an S is also Tuesday
      // cut after four letters. The repeat is merely read twice. For Monday the four cuts give 8 +
      // 16 + 32 + 64 = 120 spellings and their plurals 240 more.
      for (const std::string& word : {full.substr(0, length), full.substr(0, length) + "S"}) {
        // The reference is not const so that each string can be moved out of the temporary list,
        // which lives until the loop ends.
        for (std::string& spelt : EveryCase(word)) schedules.push_back(std::move(spelt));
      }
    }
  }
  // Builds a string of one character: the length comes first, then the character. Swapped, the two
  // would still compile and give a long run of a control character. The digits 0, 8 and 9 are left
  // out because they are no day codes.
  for (char code = '1'; code <= '7'; ++code) schedules.emplace_back(1, code);
  // 128 is 2 to the power of 7, one number for each choice of days. The first, 0, makes NNNNNNN,
  // which never runs and still must draw no note.
  for (unsigned days = 0; days < 128; ++days) {
    std::string mask;
    // Bit 0 becomes the first character, Sunday. The number 42 has bits 1, 3 and 5 set and gives
    // NYNYNYN, Monday, Wednesday and Friday.
    for (int i = 0; i < 7; ++i) mask += (days >> i) & 1U ? 'Y' : 'N';
    schedules.push_back(mask);
    // Changes the mask in place, which is fine because the list already holds its own copy in
    // capitals. Masks that mix capitals and small letters are not made here.
    for (char& c : mask) c = static_cast<char>(c - 'A' + 'a');
    schedules.push_back(mask);
  }
  for (int day = 1; day <= 31; ++day) {
    // Below 10 this leaves the field one character short, as in "=5"; the blank at the start of
    // each command fills it.
    schedules.push_back("=" + std::to_string(day));
    // From 10 on the day already has two digits, so a zero in front would make a field followed by
    // a stray digit.
    if (day < 10) schedules.push_back("=0" + std::to_string(day));
  }
  // The last day has no number, so the loop over days cannot make it; both cases of the letter are
  // added by hand.
  schedules.emplace_back("=L");
  schedules.emplace_back("=l");
  return schedules;
}

// Pairs each generated spelling with each command, which catches a spelling that is plain with one
// command but taken for a mistake with another.
TEST(LikelyMistakeNotes, NoneForAnySpellingOfAPlainSchedule) {
  // Built once, since the list runs to thousands of strings and the loops below only read it.
  const std::vector<std::string> schedules = PlainSchedules();
  // Commands whose first word only looks like a day, or that name days after it.
  const char* const commands[] = {
      " backup.sh",
      " x",
      "  two blanks.sh -v",
      " echo MONDAY",
      " sunday.sh",
      " Monitor",
      " ./sat",
      " date",
      " wed-report",
      " sat-backup.sh",
      " THU.sh",
      " mon-fri.sh",
      " tuesday2",
      " Sat,Sun.backup",
  };
  // Each schedule is read 28 times, for 14 commands under two counts, and twice more by itself
  // unless it is monthly.
  for (const std::string& schedule : schedules) {
    // Here the bare --next can make a difference only for the seven day codes, where a command
    // starting with a schedule word would turn the code into a count.
    for (const CountWritten count : {CountWritten::kDefault, CountWritten::kAfterEquals}) {
      // Each command brings its own leading blank, and without it the tail would read otherwise:
      // "=5" needs it as the second character of its field, a day word needs it to end, and a mask
      // needs it to start its command.
      for (const char* command : commands) {
        const std::string typed = schedule + command;
        // ASSERT ends the test at the first failure, since one wrong rule could otherwise print
        // many thousands of messages.
        ASSERT_EQ(NotesOf(typed, count), std::vector<std::string>{}) << "case: " << typed;
      }
      // A monthly schedule needs its command; the others run the interpreter alone.
      if (!schedule.starts_with('=')) {
        // With no command there can be no days written apart and no count taken for a schedule,
        // and a mask with nothing after it counts as complete. The monthly days are kept out
        // because NotesOf needs text that reads as a schedule.
        ASSERT_EQ(NotesOf(schedule, count), std::vector<std::string>{}) << "case: " << schedule;
      }
    }
  }
}

}  // namespace
}  // namespace quelb
