// The environment read, what the shell is given, and how its start and end are told.
#include "host/process/launch_posix.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <vector>

namespace quelb {
namespace {

TEST(ShellNamedBy, TheFirstEntryThatBeginsWithExactlySHELL) {
  struct Case {
    const char* name;
    std::vector<const char*> environment;  // without the null pointer that ends it
    const char* path;
  };
  const Case cases[] = {
      {"no entries", {}, "/bin/sh"},
      {"no SHELL entry", {"HOME=/root", "PATH=/bin"}, "/bin/sh"},
      {"another spelling", {"shell=/bin/zsh", "Shell=/bin/ksh"}, "/bin/sh"},
      {"a longer name", {"SHELLX=/bin/zsh", "SHELL_=/bin/ksh"}, "/bin/sh"},
      {"a name one letter off, before the shell", {"SHELF=/x", "SHELL=/bin/bash"}, "/bin/bash"},
      {"the name without its equals sign", {"SHELL", "SHELL /bin/zsh"}, "/bin/sh"},
      {"the name later in an entry", {"MYSHELL=/bin/zsh"}, "/bin/sh"},
      {"entries shorter than the name", {"", "S", "SHEL", "B"}, "/bin/sh"},
      {"one entry", {"A=1", "SHELL=/bin/bash", "B=2"}, "/bin/bash"},
      {"only the first of two counts", {"SHELL=/bin/dash", "SHELL=/bin/bash"}, "/bin/dash"},
      {"untrimmed", {"SHELL= /bin/bash "}, " /bin/bash "},
      {"an empty value", {"SHELL="}, ""},
      {"an equals sign in the value", {"SHELL=/opt/a=b/sh"}, "/opt/a=b/sh"},
      {"a drive entry as Windows has them first", {"=C:=C:\\work", "SHELL=/bin/ash"}, "/bin/ash"},
  };
  for (const Case& c : cases) {
    std::vector<const char*> environment = c.environment;
    environment.push_back(nullptr);
    EXPECT_EQ(ShellNamedBy(environment.data()), c.path) << c.name;
  }
  // The environment ends at its first null pointer, and may be none at all.
  const char* ended[] = {"A=1", nullptr, "SHELL=/bin/bash", nullptr};
  EXPECT_EQ(ShellNamedBy(ended), "/bin/sh");
  EXPECT_EQ(ShellNamedBy(nullptr), "/bin/sh");
}

std::vector<std::string> ArgumentsOf(const std::string& path, std::string_view command) {
  const InterpreterArguments arguments(path, command);
  std::vector<std::string> argv;
  for (char* const* argument = arguments.Argv(); *argument != nullptr; ++argument) {
    argv.emplace_back(*argument);
  }
  return argv;
}

TEST(InterpreterArguments, TheCommandIsOneArgumentByteForByte) {
  EXPECT_EQ(ArgumentsOf("/bin/sh", " BACKUP"),
            (std::vector<std::string>{"/bin/sh", "-c", " BACKUP"}));
  EXPECT_EQ(ArgumentsOf("/bin/sh", "a  'b' > c | d;  "),
            (std::vector<std::string>{"/bin/sh", "-c", "a  'b' > c | d;  "}));
  // An empty command starts the interpreter for the user.
  EXPECT_EQ(ArgumentsOf("/bin/sh", ""), (std::vector<std::string>{"/bin/sh"}));
  // The longest command is whole, and one byte more fits none.
  const std::string longest(kLongestCommand, 'x');
  EXPECT_EQ(ArgumentsOf("/bin/sh", std::string_view(longest)),
            (std::vector<std::string>{"/bin/sh", "-c", longest}));
  EXPECT_FALSE(InterpreterArguments("/bin/sh", longest + "x").Fits());
  EXPECT_TRUE(InterpreterArguments("/bin/sh", longest).Fits());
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

TEST(StartOutcomeOf, LackOfMemoryIsNoMemoryAndEagainTheLimitOnProcesses) {
  const struct {
    int error;
    StartOutcome outcome;
  } cases[] = {{ENOMEM, StartOutcome::kNoMemory}, {EAGAIN, StartOutcome::kProcessLimit},
               {ENOENT, StartOutcome::kRefused},  {EACCES, StartOutcome::kRefused},
               {ENOEXEC, StartOutcome::kRefused}, {ENOTDIR, StartOutcome::kRefused},
               {E2BIG, StartOutcome::kRefused}};
  for (const auto& [error, outcome] : cases) EXPECT_EQ(StartOutcomeOf(error), outcome) << error;
}

}  // namespace
}  // namespace quelb
