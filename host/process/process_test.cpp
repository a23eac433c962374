// The process's ends on a console of the test's own: the exit statuses and what each end
// writes.
#include "host/process/process.h"

#include <gtest/gtest.h>

#include <string>

#include "host/system/error_report.h"
#include "host/system/error_sites.h"
#include "host/system/writer.h"

namespace quelb {
namespace {

// The console's bytes go to standard error, where a death test can match them.
class StderrWriter final : public Writer {
 public:
  int Write(std::string_view bytes) override { return WriteAll(2, bytes); }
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
          RunTimeError(console, number, ErrorSite::kInterpreterNotStarted);
        },
        // The report's exact bytes are error_report_test's; Windows' death tests read the
        // line ends as text.
        testing::ExitedWithCode(number),
        std::string(RunTimeErrorMessage(number)) + " in module QUELB    at address 0004:0013");
  }
}

// Where nothing is drawn, a failed allocation is one line on standard error: a quiet run's,
// with its error number, and the preview's, --help's and --version's, with the status of a text
// they could not write.
TEST(EndOutOfMemory, WithoutAReportOneLineOnStandardErrorAndTheEndingsStatus) {
  const struct {
    Endings endings;
    int status;
    const char* line;
  } cases[] = {
      {Endings::kQuiet, 7,
       "^quelb: the memory ran out: the run stops with run-time error 7, Out of memory\r?\n$"},
      {Endings::kPlainText, 1, "^quelb: the memory ran out\r?\n$"},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          ChooseEndings(c.endings);
          EndOutOfMemory(ErrorSite::kAllocationFailed);
        },
        testing::ExitedWithCode(c.status), c.line);
  }
}

}  // namespace
}  // namespace quelb
