// quelb.exe on wine's console while its interpreter runs: Ctrl-C is the child's, and the
// program goes on after it (at the key prompt, Ctrl-C is its key: console_e2e_test.cpp).
#include <gtest/gtest.h>

#include <string>

#include "e2e_support.h"
#include "harness.h"
#include "windows/wine_e2e.h"

namespace {

using harness::TerminalResult;
using harness::TerminalRun;

// quelb.exe on the harness's Monday with exactly "quelb.exe <tail>" as its command line, the
// recording interpreter as COMSPEC, waiting a while before it ends.
TerminalResult RunWindows(const std::string& tail, const harness::Action& action) {
  TerminalRun run;
  run.binary = wine_e2e::Loader();
  run.args = {wine_e2e::kWindowsBuild + "/raw_launch.exe", QUELB_WINDOWS_BINARY};
  run.env = wine_e2e::Environment();
  run.env.insert(run.env.end(),
                 {"QUELB_COMMAND_LINE=quelb.exe " + tail,
                  "COMSPEC=" + wine_e2e::DosPath(wine_e2e::kWindowsBuild + "/recorder.exe"),
                  "QUELB_RECORD_WAIT=8000"});
  run.actions = {action};
  return wine_e2e::StartedOnce(run, harness::RunOnTerminal);
}

TEST(ConsoleLaunch, CtrlCWhileTheCommandRunsIsTheCommands) {
  const TerminalResult result =
      RunWindows("MON x", {.waitFor = "waiting", .delayMs = 300, .keys = "\x03"});
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.actionsDone, 1);
  const std::string text = result.Text();
  EXPECT_EQ(text.find("recorded"), std::string::npos) << "the key ended the command\n" << text;
  EXPECT_NE(text.find(e2e::kNotice.back()), std::string::npos)
      << "the program went on after it; exit status " << result.exitCode << "\n"
      << text;
}

}  // namespace
