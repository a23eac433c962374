// The process's ends on a console of the test's own: the exit statuses and what each end
// writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <regex>
#include <string>

#include "host/error_report.h"
#include "host/process.h"
#include "tests/recording_writer.h"

namespace quelb {
namespace {

// The console's bytes go to stderr, where a death test can match them.
class StderrWriter final : public Writer {
 public:
  int Write(std::string_view bytes) override { return WriteAll(STDERR_FILENO, bytes); }
};

TEST(EndRun, WritesNothingAndExitsWithZero) {
  EXPECT_EXIT(
      {
        StderrWriter writer;
        Console console({.writer = &writer, .raise = RunTimeError});
        console.PrintText("last");
        EndRun(console, 0);
      },
      testing::ExitedWithCode(0), "^last$");
}

TEST(RunTimeError, ReportsAndExitsWithTheErrorNumber) {
  for (const int number : {5, 7, 13, 99}) {
    EXPECT_EXIT(
        {
          StderrWriter writer;
          Console console({.writer = &writer, .raise = RunTimeError});
          RunTimeError(console, number);
        },
        testing::ExitedWithCode(number),
        "^\r\n" + std::string(RunTimeErrorMessage(number)) +
            " in module QUELB    at address 0000:[0-9A-F]{4}\r\n$");
  }
}

}  // namespace
}  // namespace quelb
