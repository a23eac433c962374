// Only a command line of exactly --help or --version asks about the program.
#include "app/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace quelb {
namespace {

std::optional<std::string_view> Asked(const std::vector<const char*>& arguments) {
  return InformationRequested(arguments);
}

TEST(InformationRequested, OnlyTheWholeCommandLine) {
  ASSERT_TRUE(Asked({"--help"}).has_value());
  EXPECT_TRUE(Asked({"--help"})->starts_with("Usage: quelb SCHEDULE [COMMAND...]\n"));
  EXPECT_EQ(Asked({"--version"}), "quelb " QUELB_VERSION "\n");
  const std::vector<std::vector<const char*>> schedules = {
      {},     {"--help", "me"},  {"--HELP"}, {" --help"}, {"--help", ""}, {"--versions"},
      {"-h"}, {"MON", "--help"},
  };
  for (const auto& arguments : schedules) {
    EXPECT_FALSE(Asked(arguments).has_value()) << arguments.size() << " arguments";
  }
}

TEST(InformationRequested, TheUsageNamesEveryFormAndTheManual) {
  const std::string_view usage = *Asked({"--help"});
  for (const char* example : {"quelb FRI", "quelb 6", "quelb NYNYNYN", "quelb =15", "man quelb"}) {
    EXPECT_NE(usage.find(example), std::string_view::npos) << example;
  }
}

}  // namespace
}  // namespace quelb
