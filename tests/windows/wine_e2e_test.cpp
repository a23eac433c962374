// The retry of a run that wine itself failed to start: tried once more only when quelb.exe was
// never started, so that whatever the program did stands.
#include "windows/wine_e2e.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

struct FakeLaunch {
  std::vector<std::string> env;
};

// What each run of the fake does with the start record: its text, one entry a run.
std::vector<std::string> recorded;
int runs = 0;

// The Linux path of the start record the launch names.
std::string RecordPath(const FakeLaunch& launch) {
  const std::string prefix = "QUELB_START_RECORD=Z:";
  for (const std::string& entry : launch.env) {
    if (!entry.starts_with(prefix)) continue;
    std::string path = entry.substr(prefix.size());
    for (char& c : path) {
      if (c == '\\') c = '/';
    }
    return path;
  }
  return "";
}

// A run that writes its start record as told and gives its own number as its result.
int FakeRun(const FakeLaunch& launch) {
  const size_t run = runs++;
  if (run < recorded.size() && !recorded[run].empty()) {
    e2e::WriteFile(RecordPath(launch), recorded[run]);
  }
  return runs;
}

TEST(StartedOnce, TriesAgainOnlyWhenWineDidNotStartTheProgram) {
  struct Case {
    const char* name;
    std::vector<std::string> recorded;
    int runs;
  };
  const Case cases[] = {
      {"started at once", {"started"}, 1},
      {"raw_launch.exe never ran", {"", "started"}, 2},
      {"quelb.exe could not be started",
       {"raw_launch: cannot start the program (error 0x0000054F)\n", "started"},
       2},
      {"not started twice: the second result stands", {"", ""}, 2},
  };
  for (const Case& c : cases) {
    recorded = c.recorded;
    runs = 0;
    EXPECT_EQ(wine_e2e::StartedOnce(FakeLaunch{}, FakeRun), c.runs) << c.name;
    EXPECT_EQ(runs, c.runs) << c.name;
  }
}

}  // namespace
