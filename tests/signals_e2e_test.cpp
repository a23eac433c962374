// The signals the command starts with: the handling the program's caller gave it (an ignored
// interrupt stays ignored, as system(3) leaves it for a job in the background), none of the
// program's own, and nothing blocked. A recording shell writes the masks the kernel shows.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "harness.h"

namespace {

struct Masks {
  uint64_t ignored = 0;
  uint64_t blocked = 0;
};

constexpr uint64_t Bit(int signal) { return uint64_t{1} << (signal - 1); }
constexpr uint64_t kWatched = Bit(SIGINT) | Bit(SIGQUIT) | Bit(SIGPIPE);

// The SigIgn and SigBlk lines of the shell's /proc status, as the recording shell saved them.
Masks ReadMasks(const std::string& status) {
  Masks masks;
  std::istringstream lines(status);
  std::string name;
  std::string hex;
  while (lines >> name >> hex) {
    if (name == "SigIgn:") masks.ignored = std::stoull(hex, nullptr, 16);
    if (name == "SigBlk:") masks.blocked = std::stoull(hex, nullptr, 16);
  }
  return masks;
}

class ChildSignals : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = e2e::TemporaryDirectory();
    // Builtins only: a shell that starts a program to read its own masks blocks every signal
    // while it waits for that program, which the program may see.
    e2e::WriteExecutable(
        dir_ + "/shell",
        "#!/bin/sh\nwhile read -r line; do case $line in Sig[IB]*) echo \"$line\";; "
        "esac; done < /proc/$$/status > masks\n");
  }
  void TearDown() override { e2e::RemoveDirectory(dir_); }

  template <typename Run>
  Masks Recorded(Run run, const std::vector<int>& ignored) {
    run.args = {"MON", "x"};
    run.env = {"SHELL=" + dir_ + "/shell"};
    run.workdir = dir_;
    run.ignoredSignals = ignored;
    int exitCode = -1;
    if constexpr (std::is_same_v<Run, harness::TerminalRun>) {
      exitCode = harness::RunOnTerminal(run).exitCode;
    } else {
      exitCode = harness::RunRedirected(run).exitCode;
    }
    EXPECT_EQ(exitCode, 0);
    const std::string status = e2e::ReadFile(dir_ + "/masks");
    EXPECT_NE(status.find("SigIgn:"), std::string::npos) << status;
    return ReadMasks(status);
  }

  std::string dir_;
};

TEST_F(ChildSignals, TheCallersIgnoredSignalsStayIgnoredTheRestAreDefault) {
  struct Case {
    const char* name;
    std::vector<int> ignored;
  };
  const Case cases[] = {
      {"none ignored", {}},
      {"interrupt ignored", {SIGINT}},
      {"quit ignored", {SIGQUIT}},
      {"closed pipe ignored", {SIGPIPE}},
      {"interrupt and quit ignored, as for a job in the background", {SIGINT, SIGQUIT}},
  };
  for (const Case& c : cases) {
    uint64_t expected = 0;
    for (const int signal : c.ignored) expected |= Bit(signal);
    // Redirected, the program catches nothing but ignores the closed pipe; on a terminal it
    // also catches the interrupt and quit keys. Neither reaches the command.
    const Masks redirected = Recorded(harness::RedirectedRun{}, c.ignored);
    EXPECT_EQ(redirected.ignored & kWatched, expected) << c.name << ", redirected";
    EXPECT_EQ(redirected.blocked, 0U) << c.name << ", redirected";
    const Masks terminal = Recorded(harness::TerminalRun{}, c.ignored);
    EXPECT_EQ(terminal.ignored & kWatched, expected) << c.name << ", on a terminal";
    EXPECT_EQ(terminal.blocked, 0U) << c.name << ", on a terminal";
  }
}

}  // namespace
