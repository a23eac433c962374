// The interpreter's path as an environment names it, the same rule for SHELL and COMSPEC.
#include "host/process/launch.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace quelb {
namespace {

// InterpreterPath takes no process state, so the cases pass their environments in and run the same
// on either system.
TEST(InterpreterPath, TheFirstEntryNamedExactlyByTheVariable) {
  struct Case {
    const char* name;
    std::vector<std::string_view> environment;
    const char* path;
  };
  // For SHELL the equals sign must stand at index 5: "SHELL" is too short, "SHELLX=" has X there,
  // and "shell=" gets that far but fails at its first byte. "SHELL=" does match, so its empty
  // value is returned, not the fallback.
  const Case cases[] = {
      {"no entries", {}, "/bin/sh"},
      {"no SHELL entry", {"HOME=/root", "PATH=/bin"}, "/bin/sh"},
      {"another spelling", {"shell=/bin/zsh", "Shell=/bin/ksh"}, "/bin/sh"},
      {"a longer name", {"SHELLX=/bin/zsh", "SHELL_=/bin/ksh"}, "/bin/sh"},
      {"the name without its equals sign", {"SHELL", "SHELL /bin/zsh"}, "/bin/sh"},
      {"the name later in an entry", {"MYSHELL=/bin/zsh"}, "/bin/sh"},
      {"one entry", {"A=1", "SHELL=/bin/bash", "B=2"}, "/bin/bash"},
      {"only the first of two counts", {"SHELL=/bin/dash", "SHELL=/bin/bash"}, "/bin/dash"},
      {"untrimmed", {"SHELL= /bin/bash "}, " /bin/bash "},
      {"an empty value", {"SHELL="}, ""},
      {"an equals sign in the value", {"SHELL=/opt/a=b/sh"}, "/opt/a=b/sh"},
      {"Windows' drive entries first", {"=C:=C:\\work", "SHELL=/bin/ash"}, "/bin/ash"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InterpreterPath(c.environment, "SHELL", "/bin/sh"), c.path) << c.name;
  }
  // Case counts for COMSPEC too: "ComSpec=" differs at its second byte, so the later entry is
  // taken.
  const std::vector<std::string_view> windows = {"ComSpec=C:\\x.exe", "COMSPEC=C:\\rec.exe"};
  EXPECT_EQ(InterpreterPath(windows, "COMSPEC", "C:\\cmd.exe"), "C:\\rec.exe");
}

}  // namespace
}  // namespace quelb
