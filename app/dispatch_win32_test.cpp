// The launch of an event day's command on Windows: through cmd.exe when there is no COMSPEC.
#include <gtest/gtest.h>
#include <windows.h>

#include "app/dispatch.h"
#include "tests/fail_on_run_time_error.h"
#include "tests/recording_writer.h"

namespace quelb {

void NameAnInterpreterThatCannotStart() {
  SetEnvironmentVariableW(L"COMSPEC", L"C:\\no\\such\\interpreter.exe");
}

namespace {

TEST(DispatchVerdict, AnEventDayRunsTheCommandThroughCmd) {
  ASSERT_TRUE(SetEnvironmentVariableW(L"COMSPEC", nullptr) ||
              GetLastError() == ERROR_ENVVAR_NOT_FOUND);
  RecordingWriter writer;
  Console console({.writer = &writer, .raise = FailOnRunTimeError});
  EXPECT_EQ(DispatchVerdict(console, {.command = "exit 3"}, VerdictKind::kRunEvent), 3);
  EXPECT_EQ(writer.Take(), "EXECUTING EVENT exit 3\r\n");
}

}  // namespace
}  // namespace quelb
