// The launch of an event day's command on Linux, through a shell that leaves a mark.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/dispatch.h"
#include "tests/fail_on_run_time_error.h"
#include "tests/recording_writer.h"

namespace quelb {

void NameAnInterpreterThatCannotStart() { setenv("SHELL", "/nonexistent/shell", 1); }

namespace {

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
  DispatchVerdict(console, {.command = "x"}, VerdictKind::kRunEvent);
  EXPECT_EQ(writer.Take(), "EXECUTING EVENT x\r\n");
  EXPECT_TRUE(Started());
}

}  // namespace
}  // namespace quelb
