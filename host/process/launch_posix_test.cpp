// The environment read, what the shell is given, and how its start and end are told.
#include "host/process/launch_posix.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <vector>

namespace quelb {
namespace {

TEST(EnvironmentEntries, EveryEntryUpToTheNullPointer) {
  const char* environment[] = {"A=1", "SHELL=/bin/sh", "", "B", nullptr, "C=3"};
  EXPECT_EQ(EnvironmentEntries(environment),
            (std::vector<std::string_view>{"A=1", "SHELL=/bin/sh", "", "B"}));
  EXPECT_TRUE(EnvironmentEntries(nullptr).empty());
}

TEST(InterpreterArguments, TheCommandIsOneArgumentByteForByte) {
  EXPECT_EQ(InterpreterArguments("/bin/sh", " BACKUP"),
            (std::vector<std::string>{"/bin/sh", "-c", " BACKUP"}));
  EXPECT_EQ(InterpreterArguments("/bin/sh", "a  'b' > c | d;  "),
            (std::vector<std::string>{"/bin/sh", "-c", "a  'b' > c | d;  "}));
  // An empty command starts the interpreter for the user.
  EXPECT_EQ(InterpreterArguments("/bin/sh", ""), (std::vector<std::string>{"/bin/sh"}));
}

TEST(CommandStatus, TheChildsOwnOr128PlusTheSignal) {
  struct Case {
    int waitStatus;
    int status;
  };
  // Wait statuses as the kernel reports them: the exit code in the second byte, a signal in
  // the low seven bits.
  const Case cases[] = {{0, 0},
                        {1 << 8, 1},
                        {7 << 8, 7},
                        {127 << 8, 127},
                        {255 << 8, 255},
                        {SIGKILL, 128 + SIGKILL},
                        {SIGTERM | 0x80, 128 + SIGTERM}};
  for (const Case& c : cases) EXPECT_EQ(CommandStatus(c.waitStatus), c.status) << c.waitStatus;
}

TEST(StartOutcomeOf, LackOfMemoryOrProcessesAloneIsNoMemory) {
  const struct {
    int error;
    StartOutcome outcome;
  } cases[] = {{ENOMEM, StartOutcome::kNoMemory}, {EAGAIN, StartOutcome::kNoMemory},
               {ENOENT, StartOutcome::kRefused},  {EACCES, StartOutcome::kRefused},
               {ENOEXEC, StartOutcome::kRefused}, {ENOTDIR, StartOutcome::kRefused},
               {E2BIG, StartOutcome::kRefused}};
  for (const auto& [error, outcome] : cases) EXPECT_EQ(StartOutcomeOf(error), outcome) << error;
}

}  // namespace
}  // namespace quelb
