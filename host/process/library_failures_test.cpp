// The standard library's own failed checks, as the program ends them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// The report of a failed allocation goes to standard output; in these death tests standard
// output is standard error, where the death test reads it. The report names the site of a
// string or vector grown past its largest size.
TEST(LibraryFailuresDeathTest, GrowingPastTheLibraryLimitIsOutOfMemory) {
  const char* const kReport = "Out of memory in module QUELB    at address 0006:000E";
  EXPECT_EXIT(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        std::string text;
        text.reserve(text.max_size() + 1);
      },
      testing::ExitedWithCode(7), kReport);
  EXPECT_EXIT(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        std::vector<int> numbers;
        numbers.reserve(numbers.max_size() + 1);
      },
      testing::ExitedWithCode(7), kReport);
}

TEST(LibraryFailuresDeathTest, AFaultOfTheProgramStopsIt) {
  const std::string text = "ab";
  EXPECT_EXIT(static_cast<void>(text.substr(3)), testing::KilledBySignal(SIGABRT), "");
}

}  // namespace
