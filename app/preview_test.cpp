// The preview's command line, its lines, its statuses and its messages, written to writers of
// the test's own.
#include "app/preview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "app/system_words.h"
#include "host/system/writer.h"
#include "tests/recording_writer.h"

namespace quelb {
namespace {

constexpr Date kMonday = {2027, 2, 15};

// What one call left behind. An empty status means that the tail asked for no preview and is a
// schedule to run, which differs from every exit status.
struct Preview {
  std::optional<int> status;
  std::string output;
  std::string errors;
};

// Runs one preview against two new writers. Passing nullopt as `today` plays a clock that gives no
// date, and a nonzero `outputFails` is the errno that writes to the output report. The errors
// writer never fails here, so a message about the failed output can still be read. Quoting is
// fixed to UTF-8 and C escapes, so the expected texts do not depend on the system.
Preview PreviewOf(std::string_view rawTail, std::optional<Date> today = kMonday,
                  std::string_view lineEnd = "\n", int outputFails = 0) {
  RecordingWriter output;
  RecordingWriter errors;
  output.failWith = outputFails;
  const std::optional<int> status = PreviewSchedule(
      rawTail, today, {&output, &errors, lineEnd, {Repertoire::kUtf8, EscapeNotation::kC}});
  return {status, output.Take(), errors.Take()};
}

// "--nextx" passes the cheap check of the prefix and is turned away only when the whole first word
// is compared. A tab does not end a word, so "--next\tMON" is one word and no option, and a
// leading blank already fails the prefix check. Nothing may be written in these cases, since the
// caller goes on to run the schedule.
TEST(PreviewSchedule, OnlyAFirstWordOfNextOrNextIsNAsksForIt) {
  for (const char* tail : {"MON --next", "--nextx MON", "--next\tMON x", "-next MON", " --next MON",
                           "--NEXT MON", "\t--next MON", ""}) {
    const Preview preview = PreviewOf(tail);
    EXPECT_FALSE(preview.status.has_value()) << "case: " << tail;
    EXPECT_EQ(preview.output + preview.errors, "") << "case: " << tail;
  }
}

TEST(PreviewSchedule, TheReadingAndTheDatesWithTheSystemsLineEnd) {
  // The mask starts with Sunday, so NYNYNYN has its Y at Monday, Wednesday and Friday. From Monday
  // the 15th, which counts as a run date itself, three dates reach the 19th. The command keeps the
  // blank that follows the mask.
  const Preview preview = PreviewOf("--next=3 NYNYNYN backup.sh", kMonday, "\r\n");
  EXPECT_EQ(preview.status, 0);
  EXPECT_EQ(preview.output,
            "Mask \"NYNYNYN\": on Monday, Wednesday and Friday; command \" backup.sh\"\r\n"
            "2027-02-15 Mon (today)\r\n"
            "2027-02-17 Wed\r\n"
            "2027-02-19 Fri\r\n");
  EXPECT_EQ(preview.errors, "");
}

// The dates a preview lists, its reading line left out.
std::string DatesOf(const Preview& preview) {
  // The search for LF alone serves both line ends, since CR stands before it. Without any LF, npos
  // + 1 wraps to 0 and the whole output is returned.
  return preview.output.substr(preview.output.find('\n') + 1);
}

TEST(PreviewSchedule, CountsOfDates) {
  struct Case {
    std::string tail;
    size_t lines;
  };
  const Case cases[] = {
      {"--next MON x", 7},
      {"--next=1 MON x", 1},
      {"--next=1000 MON x", 1000},
      {"--next=007 MON x", 7},
      {"--next=1000 =31 x", 1000},
      // Leading zeros, however many.
      {"--next=00002 MON x", 2},
      {"--next=00000000000000000000001000 MON x", 1000},
  };
  for (const Case& c : cases) {
    const Preview preview = PreviewOf(c.tail);
    EXPECT_EQ(preview.status, 0) << "case: " << c.tail;
    const std::string dates = DatesOf(preview);
    // One line for each date is counted, which holds because these schedules bring no notes and
    // their lists do not reach the end of the calendar. For =31 the months without a 31st are
    // passed over and do not use up the count.
    EXPECT_EQ(std::count(dates.begin(), dates.end(), '\n'), c.lines) << "case: " << c.tail;
  }
  // The last of a thousand Mondays from 15 February 2027 on.
  EXPECT_TRUE(PreviewOf("--next=1000 MON x").output.ends_with("\n2046-04-09 Mon\n"));
}

// The calendar's last Monday is 9999-12-27, so a list from the 25th holds one date of the seven
// asked for, then says why it stops, and still ends with 0. For =15 the last 15th is already past,
// so the closing line stands alone and the status is 1. The third case checks the other end, where
// 0001-01-01 is itself a run date.
TEST(PreviewSchedule, TheListEndsWithTheCalendar) {
  Preview preview = PreviewOf("--next MON x", Date{9999, 12, 25});
  EXPECT_EQ(preview.status, 0);
  EXPECT_EQ(DatesOf(preview), "9999-12-27 Mon\nNo later date: the calendar ends on 9999-12-31.\n");
  preview = PreviewOf("--next =15 x", Date{9999, 12, 25});
  EXPECT_EQ(preview.status, 1);
  EXPECT_EQ(DatesOf(preview), "No later date: the calendar ends on 9999-12-31.\n");
  preview = PreviewOf("--next=2 =01 x", Date{1, 1, 1});
  EXPECT_EQ(preview.status, 0);
  EXPECT_EQ(DatesOf(preview), "0001-01-01 Mon (today)\n0001-02-01 Thu\n");
}

TEST(PreviewSchedule, ANeverRunningScheduleSaysWhyOnStandardOutput) {
  for (const char* tail : {"--next FIR x", "--next 9 x", "--next =00 x", "--next =32 x",
                           "--next =.5 x", "--next NNNNNNN x", "--next nnnnnnn"}) {
    const Preview preview = PreviewOf(tail);
    EXPECT_EQ(preview.status, 1) << "case: " << tail;
    EXPECT_TRUE(DatesOf(preview).starts_with("Never runs: ")) << preview.output;
    // Two lines are the reading and the reason. None of these schedules may therefore draw a note,
    // unlike "2-6" in the next test, which gets a third line.
    EXPECT_EQ(std::count(preview.output.begin(), preview.output.end(), '\n'), 2) << tail;
    EXPECT_EQ(preview.errors, "") << "case: " << tail;
  }
}

TEST(PreviewSchedule, NotesStandBetweenTheReadingAndTheDatesAndChangeNoStatus) {
  struct Case {
    std::string tail;
    int status;
    std::string output;
  };
  // The first two Mondays from the 15th, shared by the cases below. The case without a written
  // count adds five more to reach the default of 7.
  const std::string dates = "2027-02-15 Mon (today)\r\n2027-02-22 Mon\r\n";
  const Case cases[] = {
      {"--next=2 MON,THU x", 0,
       "Day word \"MON,THU\": on Mondays; command \"x\"\r\n"
       "Note: a day word names one weekday by its first three letters, so \"MON,THU\" runs on "
       "Mondays alone; for Monday and Thursday write the mask NYNNYNN.\r\n" +
           dates},
      {"--next 2-6 x", 1,
       "Day word \"2-6\": on no day; command \"x\"\r\n"
       "Note: a day word names one weekday, and \"2-6\" names none; for Monday to Friday write "
       "the mask NYYYYYN.\r\n"
       "Never runs: only the first three letters of a day word count, and \"2-6\" names no "
       "weekday; it could have been SUN, MON, TUE, WED, THU, FRI or SAT.\r\n"},
      {"--next 2 MON x", 0,
       "Day code \"2\": on Mondays; command \"MON x\"\r\n"
       "Note: the schedule is \"2\", the day code of Mondays, and the command \"MON x\"; for two "
       "dates write --next=2.\r\n" +
           dates +
           "2027-03-01 Mon\r\n2027-03-08 Mon\r\n2027-03-15 Mon\r\n2027-03-22 Mon\r\n"
           "2027-03-29 Mon\r\n"},
      // With the count written, a day code before a day word is what was asked for.
      {"--next=2 2 MON x", 0, "Day code \"2\": on Mondays; command \"MON x\"\r\n" + dates},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case: " + c.tail);
    const Preview preview = PreviewOf(c.tail, kMonday, "\r\n");
    EXPECT_EQ(preview.status, c.status);
    EXPECT_EQ(preview.output, c.output);
    EXPECT_EQ(preview.errors, "");
  }
}

// These are tails for which a run itself would stop or print its usage. They are told on the error
// stream with status 2, unlike a schedule that reads well but never matches, which is an answer on
// standard output with status 1.
TEST(PreviewSchedule, WhatARunCannotReadIsOneLineOnStandardError) {
  struct Case {
    std::string tail;
    std::string says;
  };
  // The command limit is tested from both sides: 125 bytes are refused here, and 124 are accepted
  // after the loop.
  const Case cases[] = {
      {"--next YNN",
       "\"YNN\" begins with Y or N, so it is read as a mask, and a mask needs seven "
       "days: a run would stop with run-time error 5, Illegal function call"},
      {"--next Y ECHO", "run-time error 5, Illegal function call"},
      {"--next =1",
       "\"=1\" is too short for a monthly schedule (= and two characters for the "
       "day, then the command, as in =05 " +
           std::string(kSystemWords.script) +
           "): a run would print its usage text, QUELB =dd executable command file, and run "
           "nothing"},
      {"--next =15", "usage text, QUELB =dd executable command file"},
      {"--next =%5 x",
       "the day field \"%5\" of a monthly schedule cannot be read as a number: a "
       "run would stop with run-time error 13, Type mismatch"},
      {"--next MON " + std::string(30000, 'x'),
       "the command is 30000 bytes long, and a run hands the interpreter at most 124: on its "
       "days a run would stop with run-time error 5, Illegal function call"},
      {"--next MON " + std::string(125, 'x'), "the command is 125 bytes long"},
  };
  for (const Case& c : cases) {
    // The trace is cut to 20 characters, since one tail carries a command of 30000 bytes.
    SCOPED_TRACE("case: " + c.tail.substr(0, 20));
    const Preview preview = PreviewOf(c.tail, kMonday, "\r\n");
    EXPECT_EQ(preview.status, 2);
    EXPECT_EQ(preview.output, "");
    EXPECT_TRUE(preview.errors.starts_with("quelb: ")) << preview.errors;
    EXPECT_NE(preview.errors.find(c.says), std::string::npos) << preview.errors;
    EXPECT_TRUE(preview.errors.ends_with("\r\n"));
    // A single line end shows that the preview's usage line was left out: the option was used
    // properly and only the schedule or its command is at fault.
    EXPECT_EQ(std::count(preview.errors.begin(), preview.errors.end(), '\n'), 1);
  }
  // The longest command is shown; a long command that never runs is no fault of a run.
  EXPECT_EQ(PreviewOf("--next MON " + std::string(124, 'x')).status, 0);
  // The length is checked only for a schedule that runs on some day. FIR names none, so the long
  // command is never handed over and the status is 1, not 2.
  EXPECT_EQ(PreviewOf("--next FIR " + std::string(30000, 'x')).status, 1);
}

// A run reads the date first and stops there when the clock gives none of the years 1 to
// 9999, whatever the schedule; the preview's own misuse is told first.
TEST(PreviewSchedule, AClockWithoutADateIsWhatARunCannotRead) {
  const std::string says =
      "quelb: the clock gives no local date of the years 0001 to 9999 (check the system's clock "
      "and time zone): a run would stop with run-time error 5, Illegal function call\n";
  // The list includes tails with faults of their own, such as YNN and =1. The date is tested
  // before the schedule is read, so all of them get the clock's message, and a --from date does
  // not replace the missing today.
  for (const char* tail : {"--next MON x", "--next=2 --from=2030-01-01 MON x", "--next FIR x",
                           "--next YNN", "--next =1"}) {
    SCOPED_TRACE(std::string("case: ") + tail);
    const Preview preview = PreviewOf(tail, std::nullopt);
    EXPECT_EQ(preview.status, 2);
    EXPECT_EQ(preview.output, "");
    EXPECT_EQ(preview.errors, says);
  }
  for (const char* tail : {"--next=x MON", "--next", "--next --from=2030-02-30 MON x"}) {
    SCOPED_TRACE(std::string("case: ") + tail);
    const Preview preview = PreviewOf(tail, std::nullopt);
    EXPECT_EQ(preview.status, 2);
    // The count, the --from word and the presence of a schedule are checked before the date, so
    // the message must be the same with and without a clock.
    EXPECT_EQ(preview.errors, PreviewOf(tail).errors);
  }
}

TEST(PreviewSchedule, AMisusedOptionIsAUsageMessage) {
  struct Case {
    std::string tail;
    std::string says;
  };
  const std::string count = ", N must be a whole number from 1 to 1000";
  // Leading zeros are dropped but the last digit stays, so "00000" becomes 0 and falls below 1,
  // while "0001001" becomes 1001 and exceeds 1000. More than four remaining digits are refused
  // before any arithmetic, so the row of nines cannot overflow the count. The escape byte must
  // come back as the visible text \x1B, not as a raw byte sent to a terminal.
  const Case cases[] = {
      {"--next=0 MON x", "in \"--next=0\"" + count},
      {"--next=x MON x", "in \"--next=x\"" + count},
      {"--next=1001 MON x", "in \"--next=1001\"" + count},
      {"--next=99999999999999999999 MON", "in \"--next=99999999999999999999\"" + count},
      {"--next=00000 MON", "in \"--next=00000\"" + count},
      {"--next=0001001 MON", "in \"--next=0001001\"" + count},
      {"--next=-1 MON", "in \"--next=-1\"" + count},
      {"--next=+5 MON", "in \"--next=+5\"" + count},
      {"--next= MON", "in \"--next=\"" + count},
      {"--next=\x1b[2J MON", R"(in "--next=\x1B[2J")" + count},
      {"--next", "--next needs a schedule"},
      {"--next   ", "--next needs a schedule"},
      {"--next=3", "--next needs a schedule"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case: " + c.tail);
    const Preview preview = PreviewOf(c.tail);
    EXPECT_EQ(preview.status, 2);
    EXPECT_EQ(preview.output, "");
    // The whole error text is compared, so the usage line must follow each of these complaints
    // exactly once.
    EXPECT_EQ(preview.errors,
              "quelb: " + c.says +
                  "\nUsage: quelb --next[=N] [--from=YYYY-MM-DD] SCHEDULE [COMMAND...]\n");
  }
}

TEST(PreviewSchedule, FromStartsTheListAtItsDateAndTodayStaysTheOnlyToday) {
  struct Case {
    std::string tail;
    std::string output;
  };
  // The start and today are separate dates: the list begins at the first run date on or after
  // --from, while the mark depends on the clock. 2030-01-01 is a Tuesday, so its first Monday is
  // the 7th and no line is marked. Several blanks around the --from word are skipped, as the case
  // with 0001-01-01 shows.
  const Case cases[] = {
      {"--next=2 --from=2030-01-01 MON x",
       "Day word \"MON\": on Mondays; command \"x\"\n2030-01-07 Mon\n2030-01-14 Mon\n"},
      // Today from the clock, a Monday, is marked wherever the list starts.
      {"--next=2 --from=2027-02-08 MON x",
       "Day word \"MON\": on Mondays; command \"x\"\n2027-02-08 Mon\n2027-02-15 Mon (today)\n"},
      {"--next=1 --from=2027-02-16 MON x",
       "Day word \"MON\": on Mondays; command \"x\"\n2027-02-22 Mon\n"},
      {"--next=1   --from=0001-01-01   =01 x",
       "Monthly \"=01\": on day 1 of the month; command \" x\"\n0001-01-01 Mon\n"},
      {"--next=1 --from=2024-02-29 =29 x",
       "Monthly \"=29\": on day 29 of the month (in February only in leap years); command "
       "\" x\"\n2024-02-29 Thu\n"},
      {"--next=3 --from=9999-12-30 YYYYYYY x",
       "Mask \"YYYYYYY\": on every day; command \" x\"\n9999-12-30 Thu\n9999-12-31 Fri\n"
       "No later date: the calendar ends on 9999-12-31.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case: " + c.tail);
    const Preview preview = PreviewOf(c.tail);
    EXPECT_EQ(preview.errors, "");
    EXPECT_EQ(preview.output, c.output);
    EXPECT_EQ(preview.status, 0);
  }
  // Only a --from right after the option counts; later it is the schedule or the command.
  EXPECT_EQ(PreviewOf("--next=1 MON --from=2030-01-01").output,
            "Day word \"MON\": on Mondays; command \"--from=2030-01-01\"\n"
            "2027-02-15 Mon (today)\n");
}

TEST(PreviewSchedule, AFromThatIsNoRealDateIsOneLineOfMisuse) {
  const std::string takes =
      "--from takes a real date written YYYY-MM-DD, from 0001-01-01 to 9999-12-31\n";
  const std::string longValue(30000, '9');
  // A word that begins as --from but holds no date must be refused, not taken for a schedule; even
  // the bare "--from" counts as misuse. Month and day need both digits, the separators must be
  // hyphens, and 29 February needs a leap year, which 2023 is not.
  const std::string cases[] = {
      "--from=2023-02-29",
      "--from=",
      "--from",
      "--from=0000-12-31",
      "--from=10000-01-01",
      "--from=2027-2-15",
      "--from=2027-02-15x",
      "--from=2027/02/15",
      "--from=2027-13-01",
      "--from=\x1b[2J",
  };
  for (const std::string& word : cases) {
    SCOPED_TRACE("case: " + word);
    const Preview preview = PreviewOf("--next " + word + " MON x");
    EXPECT_EQ(preview.status, 2);
    EXPECT_EQ(preview.output, "");
    EXPECT_TRUE(preview.errors.starts_with("quelb: in \"--from")) << preview.errors;
    EXPECT_TRUE(preview.errors.ends_with(", " + takes)) << preview.errors;
    // The error stream may be a terminal, so the escape byte in the last case must not reach it
    // unescaped.
    EXPECT_EQ(preview.errors.find('\x1b'), std::string::npos);
  }
  const Preview preview = PreviewOf("--next=3 --from=" + longValue + " MON x");
  EXPECT_EQ(preview.status, 2);
  EXPECT_EQ(preview.errors, "quelb: " + takes) << "too long to quote";
}

TEST(PreviewSchedule, TheTailIsReadAsARunReadsIt) {
  // Blanks after the option are skipped as a run skips them, the tail ends at a CR or NUL, and
  // the schedule is read in capitals while the command keeps its case.
  EXPECT_EQ(PreviewOf("--next=1   mon Backup.SH  ").output,
            "Day word \"MON\": on Mondays; command \"Backup.SH  \"\n2027-02-15 Mon (today)\n");
  EXPECT_EQ(PreviewOf(std::string("--next=1 MON a\rb", 16)).output,
            PreviewOf("--next=1 MON a").output);
  // The length is given because a string built from the pointer alone would end at the NUL, and
  // the "b" that must be ignored would never be in the tail. The 16 bytes are 14 up to the "a",
  // then the NUL and the "b".
  EXPECT_EQ(PreviewOf(std::string("--next=1 MON a\0b", 16)).output,
            PreviewOf("--next=1 MON a").output);
}

TEST(PreviewSchedule, AFailedWriteIsReportedAndEndsWithStatusOne) {
  for (const int error : {ENOSPC, EBADF, EPIPE}) {
    const Preview preview = PreviewOf("--next MON x", kMonday, "\n", error);
    // The Mondays are found, but a list that could not be written counts as none listed, so the
    // status is 1 and not 0.
    EXPECT_EQ(preview.status, 1);
    // The write error is told as for --help, with the system's line end.
    EXPECT_EQ(preview.errors, "quelb: write error: " + std::string(std::strerror(error)) +
                                  std::string(TextLineEnd()));
  }
}

// A UTF-8 locale, or one of one byte a glyph, that counts how often it is asked.
int timesAsked = 0;
// Plain functions have no state of their own, so both queries count in the global, which the test
// sets back.
Encoding CountedUtf8() {
  ++timesAsked;
  return Encoding::kUtf8;
}
Encoding CountedSingleByte() {
  ++timesAsked;
  return Encoding::kSingleByte;
}

// Only the bytes above 0x7F are quoted by the locale's character set, so a plain tail is
// quoted without asking it.
TEST(QuotingRepertoire, TheLocaleIsAskedOnlyForATailWithAByteAbove0x7F) {
  struct Case {
    const char* name;
    std::string tail;
    EncodingQuery locale;
    Repertoire repertoire;
    int asks;
  };
  // The first tail holds a tab and an escape byte, both below 0x80, so even control characters do
  // not cause a question, and the answer is ASCII only although the locale is UTF-8. The other two
  // differ only in the locale, which then decides the result.
  const Case cases[] = {
      {"plain, UTF-8", "--next MON x\t\x1b[7m", CountedUtf8, Repertoire::kAsciiOnly, 0},
      {"a byte above 0x7F, UTF-8", "--next MON caf\xc3\xa9", CountedUtf8, Repertoire::kUtf8, 1},
      {"a byte above 0x7F, one byte a glyph", "--next MON caf\xc3\xa9", CountedSingleByte,
       Repertoire::kAsciiOnly, 1},
  };
  for (const Case& c : cases) {
    // The count must start afresh for each case; carried over, the third would read 2 where 1 is
    // expected.
    timesAsked = 0;
    EXPECT_EQ(QuotingRepertoire(c.tail, c.locale), c.repertoire) << c.name;
    EXPECT_EQ(timesAsked, c.asks) << c.name;
  }
}

}  // namespace
}  // namespace quelb
