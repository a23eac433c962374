// The dispatch of each verdict on a console of the test's own: the exact words printed and the
// error it raises.
#include "app/dispatch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "host/process/process.h"
#include "tests/fail_on_run_time_error.h"
#include "tests/recording_writer.h"

namespace quelb {

// Names an interpreter that cannot be started where the system looks for it (SHELL, COMSPEC):
// dispatch_posix_test.cpp and dispatch_win32_test.cpp.
void NameAnInterpreterThatCannotStart();

namespace {

// Each verdict is handed in directly, so neither the clock nor the schedule reader takes part and
// the result is the same on every weekday. Whole outputs are compared, CR LF included, so a lost
// blank fails as surely as a changed word.
TEST(DispatchVerdict, TheWordsOfEachRefusal) {
  struct Case {
    const char* name;
    Schedule schedule;
    VerdictKind verdict;
    std::string bytes;
  };
  // Blanks in the fields must survive printing. The command " cp a b" keeps its leading blank,
  // which gives two blanks after "Event", and the day field "5 " keeps its trailing one before "of
  // the month".
  const Case cases[] = {
      {"another weekday",
       {.form = ScheduleForm::kDayWord, .text = "TUESDAY", .command = "backup.sh"},
       VerdictKind::kNotToday,
       "Today is not TUESDAY. Event backup.sh will not be ran.\r\n"},
      {"a day code, named by its day word",
       {.form = ScheduleForm::kDayCode, .text = "7", .command = "x"},
       VerdictKind::kNotToday,
       "Today is not SAT. Event x will not be ran.\r\n"},
      {"a mask without Y for today",
       {.form = ScheduleForm::kMask, .text = "YNNNNNN", .command = " cp a b"},
       VerdictKind::kNotToday,
       "Today is not in specified range. Event  cp a b will not be ran.\r\n"},
      {"the empty tail",
       {.form = ScheduleForm::kDayWord},
       VerdictKind::kNotToday,
       "Today is not . Event  will not be ran.\r\n"},
      {"monthly usage",
       {.form = ScheduleForm::kMonthlyUsage, .text = "=15"},
       VerdictKind::kMonthlyUsage,
       "=15 is invalid. For Monthly jobs you must enter\r\nQUELB =dd executable command file\r\n"},
      {"another day of the month",
       {.form = ScheduleForm::kMonthly, .text = "=5 ", .command = "x"},
       VerdictKind::kNotThisDay,
       "This is not day 5  of the month.\r\n"},
  };
  for (const Case& c : cases) {
    RecordingWriter writer;
    Console console({.writer = &writer, .raise = FailOnRunTimeError});
    DispatchVerdict(console, c.schedule, c.verdict);
    EXPECT_EQ(writer.Take(), c.bytes) << c.name;
  }
}

TEST(DispatchVerdict, AnUnreadableMonthDayIsATypeMismatch) {
  // EXPECT_EXIT runs the block in a child process, so the run-time error can end it without ending
  // the test program. The exit(0) makes a dispatch that returns show up as status 0 instead of 13.
  EXPECT_EXIT(
      {
        RecordingWriter writer;
        Console console({.writer = &writer, .raise = RunTimeError});
        DispatchVerdict(console, {.form = ScheduleForm::kMonthly, .text = "=%5"},
                        VerdictKind::kUnreadableMonthDay);
        std::exit(0);
      },
      testing::ExitedWithCode(13), "");
}

TEST(DispatchVerdict, AStreamThatFailsWithAnInputOutputErrorEndsTheRunBeforeTheLaunch) {
  // A launch first would end the run with error 5, since the interpreter cannot start.
  for (const VerdictKind kind : {VerdictKind::kRunEvent, VerdictKind::kRunMonthlyEvent}) {
    // The interpreter is named inside the child's block, so the changed environment does not reach
    // the tests that follow. Status 57 shows that the failed print ended the run.
    EXPECT_EXIT(
        {
          NameAnInterpreterThatCannotStart();
          RecordingWriter writer;
          writer.failWith = EIO;
          Console console({.writer = &writer, .raise = RunTimeError});
          DispatchVerdict(console, {.command = "x"}, kind);
          std::exit(0);
        },
        testing::ExitedWithCode(57), "");
  }
}

}  // namespace
}  // namespace quelb
