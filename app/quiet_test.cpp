// The quiet run on writers and a launch of the test's own: which first words ask for it, its
// statuses, its one line and the command it hands the interpreter.
#include "app/quiet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/system_words.h"
#include "tests/recording_writer.h"

namespace quelb {
namespace {

// The default date is both a Monday and a 15th, so MON, day code 2 and =15 all name it, while TUE
// and =16 do not. A schedule such as MON x would therefore launch on it if its first word were
// wrongly accepted.
constexpr Date kMonday = {2027, 2, 15};

// What begins the line of a schedule that the preview notes as a likely mistake.
constexpr std::string_view kNotRun =
    "quelb: not run, as the schedule is probably not what was meant: ";

// What the fake interpreter was handed, and how its start goes.
struct FakeLaunch {
  // Set by the call itself, so it is true even when the outcome handed back is a failed start.
  bool started = false;
  std::string command;
  InterpreterEnd end;
};
// Global because QuietTarget holds plain function pointers, which cannot carry a test's own state.
// Each QuietOf call overwrites it, so read it before the next one.
FakeLaunch fake;

// The path holds an escape byte so that the failure line has something to escape: it must show as
// the four characters \x1B.
std::string FakeInterpreter() { return "/bin/fake\x1b]sh"; }
InterpreterEnd FakeStartAndWait(const std::string& /*path*/, std::string_view command) {
  fake.started = true;
  // Copied into a string, because the view points into a verdict that is gone once RunQuietly
  // returns.
  fake.command = command;
  return fake.end;
}

struct Quiet {
  std::optional<int> status;
  std::string errors;
};

// The Linux quoting: C's notation, every byte beyond ASCII escaped.
constexpr Characters kLinuxQuoting = {Repertoire::kAsciiOnly, EscapeNotation::kC};

Quiet QuietOf(std::string_view rawTail, std::optional<Date> today = kMonday,
              InterpreterEnd end = {}, std::string_view lineEnd = "\n",
              Characters characters = kLinuxQuoting) {
  fake = {.end = end};
  RecordingWriter errors;
  const std::optional<int> status =
      RunQuietly(rawTail, today, {&errors, lineEnd, characters, FakeInterpreter, FakeStartAndWait});
  return {status, errors.Take()};
}

TEST(RunQuietly, OnlyAFirstWordOfQuietOrQAsksForIt) {
  // The near misses fail at different steps: -Q and the leading space at the raw prefix, -qx and
  // --quietly only when the whole word is compared. Only a space ends the word, so a tab leaves it
  // as -q, tab, MON.
  for (const char* tail : {"MON -q x", "-qx MON x", "--quietly MON x", "-Q MON x", "--QUIET MON x",
                           "-q\tMON x", " -q MON x", "--next -q MON", "-", ""}) {
    const Quiet quiet = QuietOf(tail);
    // No status at all, as distinct from 0, which is what a refused day gives.
    EXPECT_FALSE(quiet.status.has_value()) << "case: " << tail;
    EXPECT_EQ(quiet.errors, "") << "case: " << tail;
    EXPECT_FALSE(fake.started) << "case: " << tail;
  }
}

TEST(RunQuietly, StatusesLinesAndLaunches) {
  struct Case {
    std::string tail;
    Date date;
    InterpreterEnd end;
    int status;
    std::string errors;
    std::string launched;  // the command handed over; empty when nothing started
  };
  const std::string longest(124, 'x');
  const std::string tooLong(125, 'x');
  const Case cases[] = {
      // Runs, as a run would: the command's own status, every byte as typed.
      {"-q MON backup.sh -v", {2027, 2, 15}, {.status = 3}, 3, "", "backup.sh -v"},
      {"--quiet  NYNYNYN Echo Hi", {2027, 2, 17}, {}, 0, "", " Echo Hi"},
      {"-q =15 report.sh", {2027, 3, 15}, {.status = 141}, 141, "", " report.sh"},
      {"-q 2 x", {2027, 2, 15}, {}, 0, "", "x"},
      // Refuses: silent, 0.
      {"-q TUE x", {2027, 2, 15}, {}, 0, "", ""},
      {"-q NNNNNNY x", {2027, 2, 15}, {}, 0, "", ""},
      {"-q =16 x", {2027, 2, 15}, {}, 0, "", ""},
      {"-q =31 x", {2027, 2, 28}, {}, 0, "", ""},
      // Never runs on any date: whatever today is, the preview's reason, 125.
      {"-q FIR x",
       {2027, 2, 19},
       {},
       125,
       "quelb: never runs: only the first three letters of a day word count, and \"FIR\" names "
       "no weekday; it could have been FRI.\n",
       ""},
      // 0 is no day code, and cron's Sunday: the note names the form meant.
      {"-q 0 x",
       {2027, 2, 15},
       {},
       125,
       "quelb: not run, as the schedule is probably not what was meant: a day code is one digit "
       "alone, 1 for Sunday to 7 for Saturday, so \"0\" names no day; for Sundays, as cron "
       "numbers the days (0 or 7 for Sunday), write SUN.\n",
       ""},
      {"-q 8 x",
       {2027, 2, 15},
       {},
       125,
       "quelb: never runs: \"8\" is no day code, which is 1 (Sunday) to 7 (Saturday).\n",
       ""},
      {"-q NNNNNNN x",
       {2027, 2, 15},
       {},
       125,
       "quelb: never runs: the mask \"NNNNNNN\" holds no Y, and only a Y marks a day.\n",
       ""},
      {"-q =32 x",
       {2027, 2, 15},
       {},
       125,
       "quelb: never runs: the day field \"32\" reads as 32, and no month has more than 31 "
       "days.\n",
       ""},
      // An empty schedule.
      {"-q", {2027, 2, 15}, {}, 125, "quelb: never runs: ", ""},
      {"--quiet   ", {2027, 2, 15}, {}, 125, "quelb: never runs: ", ""},
      // A likely mistake that the preview notes: its note, whatever today is, 125, nothing
      // launched; also on a day a run would start the command.
      {"-q Mon-Fri backup.sh",
       {2027, 2, 15},
       {},
       125,
       std::string(kNotRun) +
           "a day word names one weekday by its first three letters, so \"MON-FRI\" runs on "
           "Mondays alone; for Monday to Friday write the mask NYYYYYN.\n",
       ""},
      {"-q MON,WED,FRI x", {2027, 2, 16}, {}, 125, std::string(kNotRun) + "a day word ", ""},
      {"-q YES BACKUP", {2027, 2, 21}, {}, 125, std::string(kNotRun) + "a schedule that ", ""},
      {"-q =1,15 x",
       {2027, 3, 1},
       {},
       125,
       std::string(kNotRun) +
           "the day of a monthly schedule is the two characters after \"=\", here \"1,\", day "
           "1, and the command \"15 x\" begins right after them; for day 1 ",
       ""},
      // A note names the form meant, which says more than why the schedule never runs.
      {"-q =LAST x", {2027, 2, 28}, {}, 125, std::string(kNotRun) + "the day of a ", ""},
      {"-q ==15 x",
       {2027, 2, 15},
       {},
       125,
       std::string(kNotRun) +
           "the day of a monthly schedule is the two characters after \"=\", here \"=1\", and "
           "the command \"5 x\" begins right after them; write the day as two digits, then a "
           "blank and the command.\n",
       ""},
      {"-q 2-6 x", {2027, 2, 15}, {}, 125, std::string(kNotRun) + "a day ", ""},
      // A quiet run takes no count of dates, so a digit before a schedule is the day code it is.
      {"-q 2 =15 x", {2027, 2, 15}, {}, 0, "", "=15 x"},
      // What a run cannot read is told before a note: the mask is too short to be one.
      {"-q YES", {2027, 2, 15}, {}, 5, "quelb: \"YES\" begins with Y or N", ""},
      // The monthly form without its day: the usage text of a run, here 125.
      {"-q =1",
       {2027, 2, 15},
       {},
       125,
       "quelb: \"=1\" is too short for a monthly schedule (= and two characters for the day, then "
       "the command, as in =05 " +
           std::string(kSystemWords.script) + "): nothing is run\n",
       ""},
      // Run-time errors: their numbers, on every date for the schedule's own, on its days for
      // the command's.
      {"-q YNN",
       {2027, 2, 16},
       {},
       5,
       "quelb: \"YNN\" begins with Y or N, so it is read as a mask, and a mask needs seven days: "
       "the run stops with run-time error 5, Illegal function call\n",
       ""},
      {"-q =%5 x",
       {2027, 2, 15},
       {},
       13,
       "quelb: the day field \"%5\" of a monthly schedule cannot be read as a number: the run "
       "stops with run-time error 13, Type mismatch\n",
       ""},
      {"-q MON " + longest, {2027, 2, 15}, {}, 0, "", longest},
      {"-q MON " + tooLong,
       {2027, 2, 15},
       {},
       5,
       "quelb: the command is 125 bytes long, and a run hands the interpreter at most 124: the "
       "run stops with run-time error 5, Illegal function call\n",
       ""},
      {"-q TUE " + tooLong, {2027, 2, 15}, {}, 0, "", ""},
      {"-q MON x",
       {2027, 2, 15},
       {.start = StartOutcome::kRefused},
       5,
       "quelb: the interpreter \"/bin/fake\\x1B]sh\" could not be started: the run stops with "
       "run-time error 5, Illegal function call\n",
       "x"},
      {"-q MON x",
       {2027, 2, 15},
       {.start = StartOutcome::kNoMemory},
       7,
       "quelb: the interpreter \"/bin/fake\\x1B]sh\" could not be started for lack of memory: "
       "the run stops with run-time error 7, Out of memory\n",
       "x"},
      {"-q MON x",
       {2027, 2, 15},
       {.start = StartOutcome::kProcessLimit},
       7,
       "quelb: the interpreter \"/bin/fake\\x1B]sh\" could not be started at the limit on "
       "processes: the run stops with run-time error 7, Out of memory\n",
       "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case: " + c.tail.substr(0, 30) + " on " + IsoDateText(c.date));
    const Quiet quiet = QuietOf(c.tail, c.date, c.end);
    EXPECT_EQ(quiet.status, c.status);
    if (c.errors.empty() || c.errors.ends_with('\n')) {
      EXPECT_EQ(quiet.errors, c.errors);
    } else {
      EXPECT_TRUE(quiet.errors.starts_with(c.errors)) << quiet.errors;
      EXPECT_EQ(std::count(quiet.errors.begin(), quiet.errors.end(), '\n'), 1) << quiet.errors;
    }
    EXPECT_EQ(fake.started, !c.launched.empty());
    EXPECT_EQ(fake.command, c.launched);
  }
}

TEST(RunQuietly, TheLineEndsAsTheSystemsLinesAndHoldsNoRawControlByte) {
  struct Case {
    std::string tail;
    std::string shown;  // the bytes of the tail, as the line shows them
  };
  // A right-to-left override (U+202E) among the bytes, written in two pieces.
  const std::string override = std::string("\xe2\x80") + "\xae";
  const Case cases[] = {
      // A day word that never runs: the reason quotes its first three letters.
      {"-q F\x1b[2J\x07\xc3\xa9" + override + " x", R"("F\x1B[")"},
      // A likely mistake: the note quotes the mask and the command.
      {"-q YE\x1b[2J\x07\xc3\xa9" + override + " x",
       R"("YE\x1B[2J\x07" and the command "\xC3\xA9\xE2\x80\xAE x")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const Quiet quiet = QuietOf(c.tail, kMonday, {}, "\r\n");
    EXPECT_EQ(quiet.status, 125);
    EXPECT_FALSE(fake.started);
    EXPECT_TRUE(quiet.errors.ends_with(".\r\n")) << quiet.errors;
    const std::string line = quiet.errors.substr(0, quiet.errors.size() - 2);
    for (const char byte : line) {
      const auto value = static_cast<unsigned char>(byte);
      EXPECT_TRUE(value >= 0x20 && value < 0x7F) << "byte " << static_cast<int>(value);
    }
    EXPECT_NE(line.find(c.shown), std::string::npos) << line;
  }
}

// A run reads the date before the schedule and stops there when the clock gives none of the
// years 1 to 9999: so does the quiet run, whatever the schedule.
TEST(RunQuietly, AClockWithoutADateStopsTheRunWithAnIllegalFunctionCall) {
  for (const char* tail : {"-q MON x", "-q FIR x", "-q YNN", "-q", "-q Mon-Fri x"}) {
    const Quiet quiet = QuietOf(tail, std::nullopt);
    EXPECT_EQ(quiet.status, 5) << "case: " << tail;
    EXPECT_EQ(quiet.errors,
              "quelb: the clock gives no local date of the years 0001 to 9999 (check the system's "
              "clock and time zone): the run stops with run-time error 5, Illegal function call\n")
        << "case: " << tail;
    EXPECT_FALSE(fake.started) << "case: " << tail;
  }
}

std::string FakeWindowsInterpreter() { return "C:\\Tools\\Jos\xc3\xa9\\cmd\x07.exe"; }

// On Windows a path reads as typed, and text beyond ASCII is itself; a control byte is still
// escaped, in a form no path can hold.
TEST(RunQuietly, TheWindowsQuotingShowsAPathAsTyped) {
  constexpr Characters kWindowsQuoting = {Repertoire::kUtf8, EscapeNotation::kCodePoint};
  const Quiet quiet = QuietOf("-q F\x1b[ x", kMonday, {}, "\r\n", kWindowsQuoting);
  EXPECT_EQ(quiet.status, 125);
  EXPECT_TRUE(
      quiet.errors.starts_with("quelb: never runs: only the first three letters of a day "
                               "word count, and \"F<U+001B>[\" names no weekday"))
      << quiet.errors;
  fake = {.end = {.start = StartOutcome::kRefused}};
  RecordingWriter errors;
  EXPECT_EQ(
      RunQuietly("-q MON x", kMonday,
                 {&errors, "\r\n", kWindowsQuoting, FakeWindowsInterpreter, FakeStartAndWait}),
      5);
  EXPECT_EQ(
      errors.Take(),
      "quelb: the interpreter \"C:\\Tools\\Jos\xc3\xa9\\cmd<U+0007>.exe\" could not be started: "
      "the run stops with run-time error 5, Illegal function call\r\n");
}

}  // namespace
}  // namespace quelb
