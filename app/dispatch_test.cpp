// The dispatch of each verdict on a console of the test's own: the exact words printed, the
// error it raises, and that a failing stream ends the run before anything is launched.
#include "app/dispatch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "host/process.h"
#include "tests/recording_writer.h"

namespace quelb {
namespace {

void FailOnRunTimeError(Console& /*console*/, int number, SourceSite where) {
  ADD_FAILURE_AT(where.file, static_cast<int>(where.line)) << "run-time error " << number;
}

TEST(DispatchVerdict, TheWordsOfEachRefusal) {
  struct Case {
    const char* name;
    Verdict verdict;
    std::string bytes;
  };
  const Case cases[] = {
      {"another weekday",
       {.kind = VerdictKind::kNotToday, .requestedDay = "TUE", .eventCommand = "backup.sh"},
       "Today is not TUE. Event backup.sh will not be ran.\r\n"},
      {"a mask without Y for today",
       {.kind = VerdictKind::kNotToday, .outOfRange = true, .eventCommand = " cp a b"},
       "Today is not in specified range. Event  cp a b will not be ran.\r\n"},
      {"the empty tail",
       {.kind = VerdictKind::kNotToday},
       "Today is not . Event  will not be ran.\r\n"},
      {"monthly usage",
       {.kind = VerdictKind::kMonthlyUsage, .tail = "=15"},
       "=15 is invalid. For Monthly jobs you must enter\r\nQUELB =dd executable command file\r\n"},
      {"another day of the month",
       {.kind = VerdictKind::kNotThisDay, .eventCommand = "x", .monthDayField = "5 "},
       "This is not day 5  of the month.\r\n"},
  };
  for (const Case& c : cases) {
    RecordingWriter writer;
    Console console({.writer = &writer, .raise = FailOnRunTimeError});
    DispatchVerdict(console, c.verdict);
    EXPECT_EQ(writer.Take(), c.bytes) << c.name;
  }
}

TEST(DispatchVerdict, AnUnreadableMonthDayIsATypeMismatch) {
  EXPECT_EXIT(
      {
        RecordingWriter writer;
        Console console({.writer = &writer, .raise = RunTimeError});
        DispatchVerdict(console, {.kind = VerdictKind::kUnreadableMonthDay, .monthDayField = "%5"});
        std::exit(0);
      },
      testing::ExitedWithCode(13), "");
}

// An interpreter that leaves a mark when it is started.
class MarkingShell : public testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/quelb-dispatch-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    shell_ = dir_ + "/shell";
    mark_ = dir_ + "/started";
    FILE* script = fopen(shell_.c_str(), "w");
    ASSERT_NE(script, nullptr);
    fprintf(script, "#!/bin/sh\ntouch '%s'\n", mark_.c_str());
    fclose(script);
    chmod(shell_.c_str(), 0755);
  }
  void TearDown() override {
    unlink(mark_.c_str());
    unlink(shell_.c_str());
    rmdir(dir_.c_str());
  }
  [[nodiscard]] bool Started() const { return access(mark_.c_str(), F_OK) == 0; }

  std::string dir_, shell_, mark_;
};

TEST_F(MarkingShell, AnEventDayRunsTheCommand) {
  ASSERT_EQ(setenv("SHELL", shell_.c_str(), 1), 0);
  RecordingWriter writer;
  Console console({.writer = &writer, .raise = FailOnRunTimeError});
  DispatchVerdict(console, {.kind = VerdictKind::kRunEvent, .eventCommand = "x"});
  EXPECT_EQ(writer.Take(), "EXECUTING EVENT x\r\n");
  EXPECT_TRUE(Started());
}

TEST_F(MarkingShell, AStreamThatFailsWithAnInputOutputErrorEndsTheRunBeforeTheLaunch) {
  ASSERT_EQ(setenv("SHELL", shell_.c_str(), 1), 0);
  for (const VerdictKind kind : {VerdictKind::kRunEvent, VerdictKind::kRunMonthlyEvent}) {
    EXPECT_EXIT(
        {
          RecordingWriter writer;
          writer.failWith = EIO;
          Console console({.writer = &writer, .raise = RunTimeError});
          DispatchVerdict(console, {.kind = kind, .eventCommand = "x"});
          std::exit(0);
        },
        testing::ExitedWithCode(57), "");
    EXPECT_FALSE(Started()) << "nothing may be launched after the stream failed";
  }
}

}  // namespace
}  // namespace quelb
