// The run-time error each way a start can go ends the run with.
#include "host/process/launch.h"

#include <gtest/gtest.h>

namespace quelb {
namespace {

TEST(StartError, LackOfMemoryOrOfProcessesIsSevenAnyOtherFailureFive) {
  const struct {
    StartOutcome start;
    int error;
  } cases[] = {{StartOutcome::kStarted, 0},
               {StartOutcome::kNoMemory, 7},
               {StartOutcome::kProcessLimit, 7},
               {StartOutcome::kRefused, 5}};
  for (const auto& [start, error] : cases) {
    EXPECT_EQ(StartError(start), error) << static_cast<int>(start);
  }
}

}  // namespace
}  // namespace quelb
