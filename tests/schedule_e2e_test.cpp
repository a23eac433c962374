// The schedule run for real: the weekday line on faked dates, the three schedule forms and
// every verdict, with what was launched seen by a recording shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_support.h"
#include "harness.h"

namespace {

using harness::RedirectedRun;
using harness::RunOnTerminal;
using harness::RunRedirected;
using harness::TerminalRun;

// Runs the program with a faked clock, redirected and on an emulated terminal, and compares its
// printed bytes, screen lines and exit codes with what each schedule should give. The plain tests
// cover the weekday line, clocks outside the calendar and masks that are too short. The Verdicts
// fixture adds what was launched: SetUp writes a recording shell into a temporary directory, Run
// names it in SHELL, and Launched takes the log it wrote. Launched also removes that log, so it
// has to follow each Run, or the next case would read two launches at once.
TEST(WeekdayLine, NamesTheFakedDay) {
  struct Case {
    const char* date;
    const char* name;
  };
  // The dates include the century rule both ways: 2000 has a 29 February, 2100 has none.
  // 2100-02-28 is a Sunday, so 2100-03-01 must be Monday; a wrongly added leap day would make it
  // Tuesday.
  const Case cases[] = {{"2027-02-15", "Monday"},   {"2000-02-29", "Tuesday"},
                        {"1999-12-31", "Friday"},   {"2100-03-01", "Monday"},
                        {"1970-01-01", "Thursday"}, {"2027-02-20", "Saturday"}};
  for (const Case& c : cases) {
    RedirectedRun redirected;
    redirected.date = c.date;
    redirected.args = {"=XX", "x"};
    const auto written = RunRedirected(redirected);
    const std::string line = std::string("This is ") + c.name + "\r\n";
    // 21 is the length of the banner with its blank line: 17 characters and two CR LF pairs. The
    // verdict after the weekday line is cut off and not compared.
    EXPECT_EQ(written.bytes.substr(0, 21 + line.size()), "Quelb version 1.4\r\n\r\n" + line)
        << c.date;

    TerminalRun onTerminal;
    onTerminal.date = c.date;
    onTerminal.args = {"=XX", "x"};
    const auto shown = RunOnTerminal(onTerminal);
    EXPECT_EQ(shown.Line(3), std::string("This is ") + c.name) << c.date;
    EXPECT_EQ(e2e::PcColour(shown.At(3, 1)), 2) << c.date;
  }
}

TEST(WeekdayLine, TheLocalDateCountsNotUtc) {
  // Noon UTC on Monday 15 February 2027 is already Tuesday in Kiritimati (UTC+14). The
  // faked clock is given in seconds since the epoch, so that it does not depend on TZ.
  RedirectedRun run;
  // 1802692800 is 2027-02-15 12:00 UTC; 14 hours on it is 02:00 on the 16th, a Tuesday. A program
  // reading the UTC date would print Monday.
  run.env = {"TZ=Pacific/Kiritimati", "FAKETIME_FMT=%s", "FAKETIME=@1802692800"};
  run.args = {"TUE", "x"};
  const auto result = RunRedirected(run);
  EXPECT_NE(result.bytes.find("This is Tuesday\r\n"), std::string::npos) << result.bytes;
}

// The clocks at the calendar's edges, each given as the date-faking library reads it.
struct Clock {
  const char* name;
  std::vector<std::string> env;
};

// 9999-12-31 23:30 UTC is Saturday 10000-01-01 in UTC+14; 0001-01-01 06:00 UTC is Sunday
// 0000-12-31 in UTC-12; and a clock 2,147,483,647 years on is no year localtime can hold.
const Clock kClocksBeyondTheCalendar[] = {
    {"10000-01-01 local", {"TZ=Etc/GMT-14", "FAKETIME_FMT=%s", "FAKETIME=@253402299000"}},
    {"0000-12-31 local", {"TZ=UTC", "FAKETIME=@0000-12-31 12:00:00"}},
    {"no local date at all", {"TZ=UTC", "FAKETIME=+67768036191676800"}},
};

TEST(SystemDate, TheCalendarsLastAndFirstLocalDaysAreRead) {
  // The sign in Etc/GMT-14 is reversed, so the zone is UTC+14. 253402250000 is 09:53:20 UTC on
  // 9999-12-31 and 23:53:20 local time, still inside the last day; the clock beyond the calendar,
  // 49,000 seconds later, is past it.
  const Clock clocks[] = {
      {"9999-12-31 local", {"TZ=Etc/GMT-14", "FAKETIME_FMT=%s", "FAKETIME=@253402250000"}},
      {"0001-01-01 local", {"TZ=UTC", "FAKETIME=@0001-01-01 12:00:00"}},
  };
  // Matched to `clocks` by index, so both arrays must keep the same order and length.
  const char* const days[] = {"Friday", "Monday"};
  for (size_t i = 0; i < std::size(clocks); ++i) {
    RedirectedRun run;
    run.env = clocks[i].env;
    run.args = {"TUE", "x"};
    const auto result = RunRedirected(run);
    EXPECT_NE(result.bytes.find(std::string("This is ") + days[i] + "\r\n"), std::string::npos)
        << clocks[i].name << ": " << result.bytes;
  }
}

// A date made up by bringing the year into range would name another weekday (Friday
// 9999-01-01, Monday 0001-12-31, Thursday 1970-01-01): the run ends where it reads the date,
// after the banner and before the weekday line, with an illegal function call.
TEST(SystemDate, ALocalDateOutsideTheCalendarIsAnIllegalFunctionCallWhereTheDateIsRead) {
  for (const Clock& clock : kClocksBeyondTheCalendar) {
    SCOPED_TRACE(clock.name);
    RedirectedRun run;
    run.env = clock.env;
    // The list holds the weekdays a made-up date would give, those of the real days just outside
    // the calendar, and a mask with all seven days set. Whichever weekday the program might
    // invent, one of these would run the command instead of ending in the error.
    for (const char* schedule : {"FRI", "SAT", "SUN", "MON", "THU", "YYYYYYY"}) {
      run.args = {schedule, "echo", "ran"};
      const auto result = RunRedirected(run);
      EXPECT_EQ(result.exitCode, 5) << schedule;
      // The last CR LF is the empty line before the report. As the report must follow directly, a
      // weekday line printed in between fails the test.
      const std::string start = "Quelb version 1.4\r\n\r\n\r\n";
      // Has to be an ASSERT: substr below throws when the output is shorter than `start`.
      ASSERT_TRUE(result.bytes.starts_with(start)) << result.bytes;
      const std::string report = result.bytes.substr(start.size());
      // Takes the closing CR LF off the report. With fewer than two bytes the subtraction wraps
      // round, and substr then just gives the whole string, so the check fails without throwing.
      EXPECT_TRUE(e2e::IsReport(report.substr(0, report.size() - 2), "Illegal function call"))
          << report;
      EXPECT_TRUE(report.ends_with("\r\n")) << report;
      EXPECT_EQ(result.errBytes, "");
    }
  }
}

TEST(SystemDate, AQuietRunAndThePreviewTellAClockWithoutADate) {
  // The part of the message both runs share; the quiet run and the preview each add their own
  // ending.
  const std::string clock =
      "the clock gives no local date of the years 0001 to 9999 (check the system's clock and time "
      "zone): ";
  for (const Clock& c : kClocksBeyondTheCalendar) {
    SCOPED_TRACE(c.name);
    RedirectedRun run;
    run.env = c.env;
    // With -q standard output stays empty and the error goes to standard error as one line, while
    // the exit code is still 5.
    run.args = {"-q", "FRI", "echo", "ran"};
    const auto quiet = RunRedirected(run);
    EXPECT_EQ(quiet.exitCode, 5);
    EXPECT_EQ(quiet.bytes, "");
    EXPECT_EQ(quiet.errBytes,
              "quelb: " + clock + "the run stops with run-time error 5, Illegal function call\n");
    // The environment is kept, so the preview meets the same clock. It exits with 2, not 5,
    // because it only tells what a run would do.
    run.args = {"--next", "FRI", "echo", "ran"};
    const auto preview = RunRedirected(run);
    EXPECT_EQ(preview.exitCode, 2);
    EXPECT_EQ(preview.bytes, "");
    EXPECT_EQ(
        preview.errBytes,
        "quelb: " + clock + "a run would stop with run-time error 5, Illegal function call\n");
  }
}

TEST(MaskForm, TooShortIsAnIllegalFunctionCall) {
  // A mask has seven letters; these have three, one and three, the last in lower case. In the
  // second, the command that follows does not make up for the missing letters. The first element
  // spells out its type because nested braces alone would give the loop nothing to deduce the
  // list's type from.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"YNN"}, {"Y", "ECHO"}, {"nyn"}}) {
    RedirectedRun redirected;
    redirected.args = args;
    const auto written = RunRedirected(redirected);
    EXPECT_EQ(written.exitCode, 5) << args[0];
    ASSERT_TRUE(written.bytes.starts_with(e2e::kMondayStart + "\r\n")) << written.bytes;
    const std::string report = written.bytes.substr(e2e::kMondayStart.size() + 2);
    EXPECT_TRUE(e2e::IsReport(report.substr(0, report.size() - 2), "Illegal function call"))
        << report;
    EXPECT_TRUE(report.ends_with("\r\n"));
  }

  TerminalRun onTerminal;
  onTerminal.args = {"YNN"};
  // The key waits for the prompt to be on the screen, so that it answers the prompt and is not
  // typed ahead of it.
  onTerminal.actions = {{.waitFor = "Hit any key", .delayMs = 600, .keys = "q"}};
  const auto shown = RunOnTerminal(onTerminal);
  ASSERT_FALSE(shown.timedOut);
  EXPECT_EQ(shown.exitCode, 5);
  EXPECT_EQ(shown.Line(3), "This is Monday");
  EXPECT_EQ(shown.Line(4), "");
  EXPECT_TRUE(e2e::IsReport(shown.Line(5), "Illegal function call")) << shown.Line(5);
  EXPECT_EQ(shown.Line(6), "");
  EXPECT_EQ(shown.Line(7), "Hit any key to return to system");
  // A run that ends in an error leaves out the closing notice that the verdicts print.
  EXPECT_EQ(shown.Text().find("QUELB is a product"), std::string::npos);
  EXPECT_EQ(shown.cursorRow, 8);
  EXPECT_TRUE(shown.cursorVisible);
}

// The address is the one a mask too short has been given for good, whatever moves in the
// sources; the manual shows the same report.
TEST(MaskForm, TheReportOfAShortMaskGivesItsAddressExactly) {
  // Other tests match the report through IsReport; here the whole output is compared, so a changed
  // address, spacing or line end fails.
  RedirectedRun redirected;
  redirected.args = {"YNN"};
  const auto written = RunRedirected(redirected);
  EXPECT_EQ(written.exitCode, 5);
  EXPECT_EQ(
      written.bytes,
      e2e::kMondayStart + "\r\nIllegal function call in module QUELB    at address 0001:0034\r\n");
}

// Runs the program with a shell that only writes down how it was started.
class Verdicts : public ::testing::Test {
 protected:
  // The log line is the argument count, a colon and each argument in brackets: a start with -c and
  // BACKUP gives "2:[-c][BACKUP]", one without arguments "0:". The brackets make leading blanks in
  // a command visible. The shell appends, so a second launch would show as a second line.
  void SetUp() override {
    dir_ = e2e::TemporaryDirectory();
    e2e::WriteExecutable(dir_ + "/recording-shell",
                         "#!/bin/sh\n"
                         "{ printf '%s:' \"$#\"; for a in \"$@\"; do printf '[%s]' \"$a\"; done;"
                         " echo; } >> \"$QUELB_TEST_LOG\"\n");
  }
  void TearDown() override { e2e::RemoveDirectory(dir_); }

  // The default date is a Monday and the 15th, so one day serves the weekday, mask and monthly
  // forms.
  harness::RedirectedResult Run(const std::vector<std::string>& args,
                                const std::string& date = "2027-02-15") {
    RedirectedRun run;
    run.args = args;
    run.date = date;
    run.env = {"SHELL=" + dir_ + "/recording-shell", "QUELB_TEST_LOG=" + dir_ + "/log"};
    return RunRedirected(run);
  }
  // When nothing was launched there is no log; the cases count on getting an empty string then.
  std::string Launched() {
    std::string log = e2e::ReadFile(dir_ + "/log");
    e2e::RemoveFile(dir_ + "/log");
    return log;
  }

  std::string dir_;
};

TEST_F(Verdicts, OnAMondayThatIsThe15th) {
  struct Case {
    std::vector<std::string> args;
    // The lines between the weekday line and the blank line before the notice.
    std::vector<std::string> printed;
    std::string launched;  // the recording shell's line, empty when nothing ran
  };
  // Day numbers and mask letters count from Sunday, so 2 and NYNNNNN both mean Monday. The command
  // keeps its case while the schedule is printed in capitals. After a mask or "=15" the blank
  // before the command belongs to it, hence " BACKUP"; after a weekday it does not. The field
  // behind "=" is two characters wide, so "=5 BACKUP" reads as "5 " and prints two blanks. In the
  // last case 16 and 65 characters would make a line of 81, and the command moves to a line of its
  // own.
  const Case cases[] = {
      {{"MON", "BACKUP"}, {"EXECUTING EVENT BACKUP"}, "2:[-c][BACKUP]\n"},
      {{"MONDAY", "BACKUP"}, {"EXECUTING EVENT BACKUP"}, "2:[-c][BACKUP]\n"},
      {{"2", "BACKUP"}, {"EXECUTING EVENT BACKUP"}, "2:[-c][BACKUP]\n"},
      {{"mon", "BACKUP"}, {"EXECUTING EVENT BACKUP"}, "2:[-c][BACKUP]\n"},
      {{"MON"}, {"EXECUTING EVENT "}, "0:\n"},
      {{"MO", "BACKUP"}, {"Today is not MO. Event BACKUP will not be ran."}, ""},
      {{"1", "BACKUP"}, {"Today is not SUN. Event BACKUP will not be ran."}, ""},
      {{"TUESDAY", "X"}, {"Today is not TUESDAY. Event X will not be ran."}, ""},
      {{"NYNNNNN", "BACKUP"}, {"EXECUTING EVENT  BACKUP"}, "2:[-c][ BACKUP]\n"},
      {{"YNNNNNN", "BACKUP"},
       {"Today is not in specified range. Event  BACKUP will not be ran."},
       ""},
      {{}, {"Today is not . Event  will not be ran."}, ""},
      {{"=15", "BACKUP"}, {"Executing Monthly Event  BACKUP"}, "2:[-c][ BACKUP]\n"},
      {{"=15BACKUP"}, {"Executing Monthly Event BACKUP"}, "2:[-c][BACKUP]\n"},
      {{"=16", "BACKUP"}, {"This is not day 16 of the month."}, ""},
      {{"=15"},
       {"=15 is invalid. For Monthly jobs you must enter", "QUELB =dd executable command file"},
       ""},
      {{"="},
       {"= is invalid. For Monthly jobs you must enter", "QUELB =dd executable command file"},
       ""},
      {{"=5", "BACKUP"}, {"This is not day 5  of the month."}, ""},
      {{"MON", "echo", "Hi"}, {"EXECUTING EVENT echo Hi"}, "2:[-c][echo Hi]\n"},
      {{"mon", "./Backup.sh", "--Full"},
       {"EXECUTING EVENT ./Backup.sh --Full"},
       "2:[-c][./Backup.sh --Full]\n"},
      {{"nynnnnn", "Make", "it"}, {"EXECUTING EVENT  Make it"}, "2:[-c][ Make it]\n"},
      {{"Tue", "MixedCase"}, {"Today is not TUE. Event MixedCase will not be ran."}, ""},
      {{"MON", std::string(65, 'c')},
       {"EXECUTING EVENT ", std::string(65, 'c')},
       "2:[-c][" + std::string(65, 'c') + "]\n"},
  };
  for (const Case& c : cases) {
    const std::string name = c.args.empty() ? "(empty tail)" : e2e::Lines(c.args);
    const auto result = Run(c.args);
    // A day that does not match and a monthly form without a command also exit with 0; the printed
    // lines and the log tell them apart.
    EXPECT_EQ(result.exitCode, 0) << name;
    EXPECT_EQ(result.bytes, e2e::kMondayStart + e2e::Crlf(c.printed) + "\r\n" + e2e::NoticeBytes())
        << name;
    EXPECT_EQ(Launched(), c.launched) << name;
  }
}

// =L runs on the last day of each month, as long as the month is, and on every other day says
// which day it is not; any other field of an L reads as it always has.
TEST_F(Verdicts, TheLastDayOfTheMonth) {
  struct Case {
    std::vector<std::string> args;
    std::string date;
    // Needed because these dates fall on different weekdays, so the start of the output is built
    // for each case and kMondayStart cannot serve.
    std::string weekday;
    std::vector<std::string> printed;
    std::string launched;
  };
  const std::string notL = "This is not day L  of the month.";
  // The field is two characters, so in "=L x" it is "L " and the command is "x" without a leading
  // blank; a second blank, as in the 9999 case, stays with the command. 28 February counts as the
  // last day in 2100 but not in 2096, a leap year. A tab or a letter after the L makes it another
  // field, which does not match even on the 30th of April.
  const Case cases[] = {
      {{"=L", "x"}, "2100-02-28", "Sunday", {"Executing Monthly Event x"}, "2:[-c][x]\n"},
      {{"=L", "x"}, "2096-02-29", "Wednesday", {"Executing Monthly Event x"}, "2:[-c][x]\n"},
      {{"=L", "x"}, "2027-04-30", "Friday", {"Executing Monthly Event x"}, "2:[-c][x]\n"},
      {{"=l", "Backup.sh"},
       "2027-03-31",
       "Wednesday",
       {"Executing Monthly Event Backup.sh"},
       "2:[-c][Backup.sh]\n"},
      {{"=L", " x"}, "9999-12-31", "Friday", {"Executing Monthly Event  x"}, "2:[-c][ x]\n"},
      {{"=L", "x"}, "2100-02-27", "Saturday", {notL}, ""},
      {{"=L", "x"}, "2096-02-28", "Tuesday", {notL}, ""},
      {{"=L", "x"}, "2027-04-29", "Thursday", {notL}, ""},
      {{"=L", "x"}, "2100-03-01", "Monday", {notL}, ""},
      {{"=LX", "x"}, "2027-04-30", "Friday", {"This is not day LX of the month."}, ""},
      {{"=L\tx"}, "2027-04-30", "Friday", {"This is not day L\t of the month."}, ""},
      {{"=LAST", "x"}, "2027-04-30", "Friday", {"This is not day LA of the month."}, ""},
      {{"=L"},
       "2027-04-30",
       "Friday",
       {"=L is invalid. For Monthly jobs you must enter", "QUELB =dd executable command file"},
       ""},
  };
  for (const Case& c : cases) {
    const std::string name = e2e::Lines(c.args) + " on " + c.date;
    const auto result = Run(c.args, c.date);
    EXPECT_EQ(result.exitCode, 0) << name;
    EXPECT_EQ(result.bytes, e2e::Crlf({"Quelb version 1.4", "", "This is " + c.weekday}) +
                                e2e::Crlf(c.printed) + "\r\n" + e2e::NoticeBytes())
        << name;
    EXPECT_EQ(Launched(), c.launched) << name;
  }
}

TEST_F(Verdicts, AnUnreadableMonthlyFieldIsATypeMismatch) {
  for (const char* field : {"=%5", "=+&", "= %"}) {
    const auto result = Run({field, "BACKUP"});
    EXPECT_EQ(result.exitCode, 13) << field;
    ASSERT_TRUE(result.bytes.starts_with(e2e::kMondayStart + "\r\n")) << field;
    EXPECT_NE(result.bytes.find("Type mismatch in module QUELB"), std::string::npos) << field;
    // "Monthly" occurs both in the line that announces a launch and in the one that explains the
    // form, so this rules out both.
    EXPECT_EQ(result.bytes.find("Monthly"), std::string::npos) << field;
    EXPECT_EQ(result.bytes.find("QUELB is a product"), std::string::npos) << field;
    EXPECT_EQ(Launched(), "") << field;
  }
}

TEST_F(Verdicts, AnyBytesInAnyLengthGiveARequestOrTheError) {
  // Tens of kilobytes of every byte value but NUL, in several arguments.
  std::string bytes;
  // The values run from 1 to 255 and start again at 1. Zero is left out because it would end the
  // argument early.
  for (int i = 0; i < 40000; ++i) bytes += static_cast<char>(1 + i % 255);
  // The bytes stand in turn as a weekday's command, as the whole tail, behind a monthly field and
  // behind the first letter of a mask.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"MON", bytes}, {bytes}, {"=1", bytes}, {"N" + bytes}}) {
    const auto result = Run(args);
    ASSERT_FALSE(result.timedOut);
    // Which outcome each input gets is left open: 0 is a normal end, 5 an illegal function call,
    // 13 a type mismatch.
    EXPECT_TRUE(result.exitCode == 0 || result.exitCode == 5 || result.exitCode == 13)
        << result.exitCode;
    EXPECT_TRUE(result.bytes.starts_with(e2e::kMondayStart));
    // Called only to remove the log; what it returns is not checked.
    Launched();
  }
}

}  // namespace
