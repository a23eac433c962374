// How the interpreter is found and what it is given.
#include "host/launch_posix.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <vector>

#include "host/error_report.h"

namespace quelb {
namespace {

TEST(FindInterpreterPath, TheFirstEntryNamedExactlyShell) {
  struct Case {
    const char* name;
    // Entries are listed here without the ending null pointer; the loop below adds it to a copy,
    // because the cases are const.
    std::vector<const char*> environment;
    const char* path;
  };
  const Case cases[] = {
      {"no entries", {}, "/bin/sh"},
      {"no SHELL entry", {"HOME=/root", "PATH=/bin"}, "/bin/sh"},
      {"small letters only", {"shell=/bin/zsh"}, "/bin/sh"},
      {"a longer name", {"SHELLX=/bin/zsh", "SHELL_=/bin/ksh"}, "/bin/sh"},
      {"the name later in an entry", {"MYSHELL=/bin/zsh"}, "/bin/sh"},
      {"one entry", {"A=1", "SHELL=/bin/bash", "B=2"}, "/bin/bash"},
      {"only the first of two counts", {"SHELL=/bin/dash", "SHELL=/bin/bash"}, "/bin/dash"},
      {"untrimmed", {"SHELL= /bin/bash "}, " /bin/bash "},
      {"an empty value", {"SHELL="}, ""},
      {"an equals sign in the value", {"SHELL=/opt/a=b/sh"}, "/opt/a=b/sh"},
  };
  for (const Case& c : cases) {
    std::vector<const char*> environment = c.environment;
    // The search has no length to go by and stops at a null pointer, so without this one it would
    // read past the vector's end whenever no entry matches.
    environment.push_back(nullptr);
    EXPECT_EQ(FindInterpreterPath(environment.data()), c.path) << c.name;
  }
  // A null environment counts as an empty one, since the search checks the pointer before it reads
  // an entry.
  EXPECT_EQ(FindInterpreterPath(nullptr), "/bin/sh");
}

TEST(InterpreterArguments, TheCommandIsOneArgumentByteForByte) {
  // The leading blank must survive, as must the quotes, the operators and the trailing blanks in
  // the next case: splitting the command is left to the shell.
  EXPECT_EQ(InterpreterArguments("/bin/sh", " BACKUP"),
            (std::vector<std::string>{"/bin/sh", "-c", " BACKUP"}));
  EXPECT_EQ(InterpreterArguments("/bin/sh", "a  'b' > c | d;  "),
            (std::vector<std::string>{"/bin/sh", "-c", "a  'b' > c | d;  "}));
  // An empty command starts the interpreter for the user.
  EXPECT_EQ(InterpreterArguments("/bin/sh", ""), (std::vector<std::string>{"/bin/sh"}));
}

// For example, 7 << 8 has its low seven bits clear, so it is a normal exit with status 7. SIGTERM
// | 0x80 is 15 with the core dump flag set; the flag is masked off and the status is 128 + 15 =
// 143.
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

// EAGAIN is grouped with ENOMEM because posix_spawn also gives it when the system lacks the
// resources for another process.
TEST(StartFailureError, LackOfMemoryIsSevenEverythingElseFive) {
  const struct {
    int error;
    int number;
  } cases[] = {{ENOMEM, kOutOfMemory},          {EAGAIN, kOutOfMemory},
               {ENOENT, kIllegalFunctionCall},  {EACCES, kIllegalFunctionCall},
               {ENOEXEC, kIllegalFunctionCall}, {ENOTDIR, kIllegalFunctionCall},
               {E2BIG, kIllegalFunctionCall}};
  for (const auto& [error, number] : cases) EXPECT_EQ(StartFailureError(error), number) << error;
}

}  // namespace
}  // namespace quelb
