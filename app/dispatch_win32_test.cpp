// The launch of an event day's command on Windows: through cmd.exe when there is no COMSPEC,
// and a failing stream ends the run before anything is launched.
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>

#include "app/dispatch.h"
#include "host/process.h"
#include "tests/fail_on_run_time_error.h"
#include "tests/recording_writer.h"

namespace quelb {
namespace {

TEST(DispatchVerdict, AnEventDayRunsTheCommandThroughCmd) {
  ASSERT_TRUE(SetEnvironmentVariableW(L"COMSPEC", nullptr) ||
              GetLastError() == ERROR_ENVVAR_NOT_FOUND);
  RecordingWriter writer;
  Console console({.writer = &writer, .raise = FailOnRunTimeError});
  EXPECT_EQ(DispatchVerdict(console, {.kind = VerdictKind::kRunEvent, .eventCommand = "exit 3"}),
            3);
  EXPECT_EQ(writer.Take(), "EXECUTING EVENT exit 3\r\n");
}

TEST(DispatchVerdict, AStreamThatFailsWithAnInputOutputErrorEndsTheRunBeforeTheLaunch) {
  // An interpreter that cannot start would end the run with error 5 instead.
  ASSERT_TRUE(SetEnvironmentVariableW(L"COMSPEC", L"C:\\no\\such\\interpreter.exe"));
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
  }
  SetEnvironmentVariableW(L"COMSPEC", nullptr);
}

}  // namespace
}  // namespace quelb
