#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The program's report of a failed allocation is written to standard output; the death
// tests only look at how the process ends.
TEST(LibraryFailuresDeathTest, GrowingPastTheLibraryLimitIsOutOfMemory) {
  EXPECT_EXIT(
      {
        std::string text;
        text.reserve(text.max_size() + 1);
      },
      testing::ExitedWithCode(7), "");
  EXPECT_EXIT(
      {
        std::vector<int> numbers;
        numbers.reserve(numbers.max_size() + 1);
      },
      testing::ExitedWithCode(7), "");
}

TEST(LibraryFailuresDeathTest, AFaultOfTheProgramStopsIt) {
  const std::string text = "ab";
  EXPECT_EXIT(static_cast<void>(text.substr(3)), testing::KilledBySignal(SIGABRT), "");
}

}  // namespace
