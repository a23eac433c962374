// The event launched for real: how the shell is found and started, what the child gets, the
// 124-byte limit, start failures, and the terminal lent to the child and taken back.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "harness.h"

namespace {

using harness::RedirectedRun;
using harness::RunOnTerminal;
using harness::RunRedirected;
using harness::TerminalRun;

class Launch : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = e2e::TemporaryDirectory(); }
  void TearDown() override { e2e::RemoveDirectory(dir_); }

  harness::RedirectedResult Run(const std::vector<std::string>& args,
                                const std::vector<std::string>& env = {}) {
    RedirectedRun run;
    run.args = args;
    run.env = env;
    run.workdir = dir_;
    return RunRedirected(run);
  }

  std::string dir_;
};

TEST_F(Launch, TheCommandReachesTheShellByteForByte) {
  e2e::WriteExecutable(dir_ + "/shell",
                       "#!/bin/sh\nfor a in \"$@\"; do printf '<%s>' \"$a\"; done > argv\n");
  const std::string command = "  echo \"a  b\" 'c' > out | tr a-z A-Z;  ";
  const auto result = Run({"mon", command}, {"SHELL=" + dir_ + "/shell"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(e2e::ReadFile(dir_ + "/argv"), "<-c><" + command + ">");
}

TEST_F(Launch, OnlyAnEntryNamedExactlyShellCounts) {
  e2e::WriteExecutable(dir_ + "/shell", "#!/bin/sh\necho \"$0\" > which\n");
  // The first SHELL= entry counts; SHELLX= and shell= do not.
  const auto result =
      Run({"MON", "x"}, {"SHELLX=/nonexistent", "shell=/nonexistent", "SHELL=" + dir_ + "/shell"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(e2e::ReadFile(dir_ + "/which"), dir_ + "/shell\n");
  // Without SHELL the command runs through /bin/sh.
  Run({"MON", "echo $0 > which"}, {"SHELL"});
  EXPECT_EQ(e2e::ReadFile(dir_ + "/which"), "/bin/sh\n");
}

TEST_F(Launch, TheChildWritesBetweenTheEventLineAndTheNotice) {
  const auto result = Run({"MON", "echo child; exit 3"});
  EXPECT_EQ(result.exitCode, 3) << "the run ends with the command's status";
  EXPECT_EQ(result.bytes, e2e::kMondayStart + "EXECUTING EVENT echo child; exit 3\r\nchild\n\r\n" +
                              e2e::NoticeBytes());
}

TEST_F(Launch, UnstartableShellsAreIllegalFunctionCalls) {
  e2e::WriteFile(dir_ + "/not-executable", "#!/bin/sh\n");
  struct Case {
    const char* name;
    std::string shell;
  };
  const Case cases[] = {
      {"missing file", "SHELL=" + dir_ + "/no-such-shell"},
      {"a directory", "SHELL=" + dir_},
      {"not executable", "SHELL=" + dir_ + "/not-executable"},
      {"empty value", "SHELL="},
      {"value with a trailing blank", "SHELL=/bin/sh "},
      // The path is taken as it stands, from the working directory: never looked up on PATH,
      // where bash is.
      {"a bare name", "SHELL=bash"},
  };
  for (const Case& c : cases) {
    const auto result = Run({"MON", "touch ran"}, {c.shell});
    EXPECT_EQ(result.exitCode, 5) << c.name;
    const std::string start = e2e::kMondayStart + "EXECUTING EVENT touch ran\r\n\r\n";
    ASSERT_TRUE(result.bytes.starts_with(start)) << c.name << ": " << result.bytes;
    const std::string report = result.bytes.substr(start.size());
    EXPECT_TRUE(e2e::IsReport(report.substr(0, report.size() - 2), "Illegal function call"))
        << c.name << ": " << report;
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/ran")) << c.name;
  }
}

TEST_F(Launch, CommandsUpTo124BytesRun) {
  const std::string command124 = "touch ran #" + std::string(124 - 11, 'x');
  ASSERT_EQ(command124.size(), 124U);
  auto result = Run({"MON", command124});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/ran"));
  e2e::RemoveFile(dir_ + "/ran");

  const std::string command125 = command124 + "x";
  result = Run({"MON", command125});
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_TRUE(result.bytes.starts_with(e2e::kMondayStart + "EXECUTING EVENT \r\n" + command125 +
                                       "\r\n\r\n"))
      << result.bytes;
  EXPECT_NE(result.bytes.find("Illegal function call in module QUELB"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/ran"));
}

TEST_F(Launch, AClosedPipeDoesNotStopTheEvent) {
  // The reader is gone before the program writes its first line.
  RedirectedRun run;
  run.binary = "/bin/sh";
  run.args = {"-c", std::string("{ sleep 0.2; '") + QUELB_BINARY +
                        "' MON 'touch ran'; echo status=$? >&2; } | true"};
  run.workdir = dir_;
  const auto result = RunRedirected(run);
  EXPECT_EQ(result.errBytes, "status=0\n");
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/ran"));
}

TEST_F(Launch, TheChildGetsNoOtherDescriptor) {
  // The shell started by the program has the same descriptors as the same shell started
  // directly (the shell keeps one of its own). The real clock: a faked one opens some too.
  const std::string command = "ls /proc/$$/fd > fds; true";
  RedirectedRun direct;
  direct.binary = "/bin/sh";
  direct.args = {"-c", command};
  direct.date = "";
  direct.workdir = dir_;
  RunRedirected(direct);
  const std::string expected = e2e::ReadFile(dir_ + "/fds");
  ASSERT_TRUE(expected.starts_with("0\n1\n")) << expected;

  RedirectedRun redirected = direct;
  redirected.binary = QUELB_BINARY;
  redirected.args = {"YYYYYYY", command};
  EXPECT_EQ(RunRedirected(redirected).exitCode, 0);
  EXPECT_EQ(e2e::ReadFile(dir_ + "/fds"), expected);

  TerminalRun onTerminal;
  onTerminal.args = {"YYYYYYY", command};
  onTerminal.date = "";
  onTerminal.workdir = dir_;
  EXPECT_EQ(RunOnTerminal(onTerminal).exitCode, 0);
  EXPECT_EQ(e2e::ReadFile(dir_ + "/fds"), expected);
}

TEST_F(Launch, TheChildGetsDefaultSignalsAndTheEnvironment) {
  // The child is not started with SIGINT, SIGQUIT or SIGPIPE ignored, nor any signal
  // blocked, and sees the program's environment.
  const auto result = Run(
      {"MON", "echo $QUELB_X > env; exec grep -E '^(SigIgn|SigBlk)' /proc/self/status > signals"},
      {"QUELB_X=seen"});
  EXPECT_EQ(result.exitCode, 0);
  const std::string signals = e2e::ReadFile(dir_ + "/signals");
  EXPECT_NE(signals.find("SigBlk:\t0000000000000000"), std::string::npos) << signals;
  // SIGINT is bit 2, SIGQUIT bit 3, SIGPIPE bit 13.
  const size_t ignored = signals.find("SigIgn:\t");
  ASSERT_NE(ignored, std::string::npos);
  const unsigned long mask = std::stoul(signals.substr(ignored + 8, 16), nullptr, 16);
  EXPECT_EQ(mask & ((1UL << 1) | (1UL << 2) | (1UL << 12)), 0UL) << signals;
  EXPECT_EQ(e2e::ReadFile(dir_ + "/env"), "seen\n");
}

TEST_F(Launch, ASignalThatEndsTheProgramLeavesTheCommandRunning) {
  RedirectedRun run;
  // A script, so that the word waited for shows the command running, not its event line.
  e2e::WriteFile(dir_ + "/cmd", "echo started; sleep 0.3; echo ran on > after\n");
  run.args = {"MON", "sh cmd"};
  run.workdir = dir_;
  run.actions = {{.waitFor = "started", .signal = SIGTERM}};
  const auto result = RunRedirected(run);
  EXPECT_EQ(result.termSignal, SIGTERM);
  for (int waited = 0; waited < 50 && e2e::ReadFile(dir_ + "/after").empty(); ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(e2e::ReadFile(dir_ + "/after"), "ran on\n");
}

TEST(LaunchOnTerminal, TheProgramGoesOnWhereTheChildLeftTheCursor) {
  struct Case {
    const char* name;
    std::string command;
    int noticeLine;
  };
  const Case cases[] = {
      {"cursor moved up the screen", R"(printf '\033[2;5H')", 3},
      {"no line end at the end", "printf abc", 6},
      {"colours and scroll region changed", R"(printf '\033[34;47m\033[3;8r\033[5;1H')", 6},
  };
  for (const Case& c : cases) {
    TerminalRun run;
    run.args = {"MON", c.command};
    const auto result = RunOnTerminal(run);
    ASSERT_FALSE(result.timedOut) << c.name;
    EXPECT_EQ(result.exitCode, 0) << c.name;
    EXPECT_EQ(result.Line(c.noticeLine),
              "QUELB is a product of Bramblecote Software. All rights reserved.")
        << c.name;
    EXPECT_EQ(e2e::PcColour(result.At(c.noticeLine, 1)), 4) << c.name;
    EXPECT_EQ(result.At(c.noticeLine, 1).bg, 0) << c.name;
    EXPECT_EQ(e2e::PcColour(result.At(c.noticeLine + 4, 6)), 6) << c.name;
    EXPECT_EQ(result.scrollBottom, 0) << c.name;
    EXPECT_TRUE(result.cursorVisible) << c.name;
  }
}

TEST(LaunchOnTerminal, TheCursorIsShownWhileTheChildRuns) {
  TerminalRun run;
  run.args = {"MON", "printf 'rea''dy> '; read answer"};
  run.actions = {{.waitFor = "ready>", .delayMs = 100, .keys = "yes\r"}};
  const auto result = RunOnTerminal(run);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.Line(5), "ready> yes");
  EXPECT_EQ(result.exitCode, 0);
  // Before the child started, the cursor was shown and the scroll region taken off.
  const size_t child = result.bytes.find("ready> ");
  const std::string before = result.bytes.substr(0, child);
  EXPECT_GT(before.rfind("\033[?25h"), before.rfind("\033[?25l"));
  EXPECT_NE(before.rfind("\0337\033[r\0338"), std::string::npos);
}

TEST(LaunchOnTerminal, AShellThatCannotStartIsReportedOnTheDisplayTakenBack) {
  // The display is taken back after the failed start as after a child: the report and the key
  // prompt scroll the text area alone, under a free bottom line, with the cursor hidden.
  TerminalRun run;
  run.rows = 8;
  run.args = {"MON", "x"};
  run.env = {"SHELL=/nonexistent"};
  run.actions = {{.waitFor = "Hit any key", .delayMs = 200, .keys = "q"}};
  const auto result = RunOnTerminal(run);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_EQ(result.Line(2), "EXECUTING EVENT x");
  EXPECT_TRUE(e2e::IsReport(result.Line(4), "Illegal function call")) << result.Text();
  EXPECT_EQ(result.Line(6), "Hit any key to return to system") << result.Text();
  EXPECT_EQ(result.Line(8), "") << result.Text();
  EXPECT_EQ(result.cursorRow, 7);
  const size_t report = result.bytes.find("Illegal function call");
  ASSERT_NE(report, std::string::npos);
  const std::string before = result.bytes.substr(0, report);
  const size_t lent = before.rfind("\0337\033[r\0338");
  ASSERT_NE(lent, std::string::npos) << "the display was lent for the start";
  EXPECT_GT(before.rfind("\033[1;7r"), lent) << "the text area set again";
  EXPECT_GT(before.rfind("\033[?25l"), before.rfind("\033[?25h")) << "the cursor hidden again";
}

TEST(LaunchOnTerminal, AnEmptyCommandGivesTheUserAShell) {
  TerminalRun run;
  run.args = {"MON"};
  run.env = {"PS1=inner$ "};
  run.actions = {{.waitFor = "inner$", .delayMs = 100, .keys = "echo in-$((6*7))\r"},
                 {.waitFor = "in-42", .delayMs = 100, .keys = "exit\r"}};
  const auto result = RunOnTerminal(run);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.Line(4), "EXECUTING EVENT");
  EXPECT_NE(result.Text().find("QUELB is a product"), std::string::npos);
}

TEST(LaunchOnTerminal, AChildThatLeavesTheCursorOnTheBottomLine) {
  // The program's next output begins on line 24 after one scroll of the text area, and the
  // bottom line keeps what the child wrote there; so also when the terminal never answers
  // where its cursor is (the run still ends promptly).
  struct Case {
    const char* name;
    std::string command;
    bool answerQueries;
    int childLastLine;  // where the child's last text line ends up
    std::string childLast;
    int noticeLine;  // where the notice begins
    std::string bottom;
  };
  const Case cases[] = {
      {"thirty lines", "seq 1 30", true, 7, "30", 9, ""},
      {"the last without a line end", "seq 1 29; printf 30", true, 7, "29", 9, "30"},
      // Column 1 of line 24 is taken to be the place, and the line there is the child's.
      {"no answer to the cursor query", R"(seq 30; printf '\033[25;1HBOTTOM')", false, 8, "30", 9,
       "BOTTOM"},
  };
  for (const Case& c : cases) {
    TerminalRun run;
    run.args = {"MON", c.command};
    run.answerQueries = c.answerQueries;
    run.timeoutMs = 5000;
    const auto result = RunOnTerminal(run);
    ASSERT_FALSE(result.timedOut) << c.name;
    EXPECT_EQ(result.exitCode, 0) << c.name;
    EXPECT_EQ(result.Line(c.childLastLine), c.childLast) << c.name;
    EXPECT_EQ(result.Line(c.noticeLine),
              "QUELB is a product of Bramblecote Software. All rights reserved.")
        << c.name;
    EXPECT_EQ(result.Line(23), "   Line 2: 555-0144 at 28800 baud") << c.name;
    EXPECT_EQ(result.Line(24), "") << c.name;
    EXPECT_EQ(result.Line(25), c.bottom) << c.name;
    EXPECT_EQ(result.cursorRow, 24) << c.name;
    EXPECT_TRUE(result.cursorVisible) << c.name;
  }
}

TEST(LaunchOnTerminal, TheInterruptKeyWhileTheCommandRunsIsTheCommands) {
  TerminalRun run;
  run.args = {"MON", "echo ar''med; sleep 5"};
  run.timeoutMs = 4000;
  run.actions = {{.waitFor = "armed", .delayMs = 100, .keys = "\x03"}};
  const auto result = RunOnTerminal(run);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.termSignal, 0);
  EXPECT_EQ(result.exitCode, 128 + SIGINT) << "the command was ended by the interrupt";
  EXPECT_NE(result.Text().find("Line 2: 555-0144 at 28800 baud"), std::string::npos);
}

TEST(LaunchOnTerminal, KeysTypedAheadDuringTheCommandReachTheShellAfterwards) {
  TerminalRun run;
  run.binary = "/bin/sh";
  run.args = {"-c", std::string("'") + QUELB_BINARY +
                        "' MON 'echo ch''ild; sleep 0.5'; read -r typed; echo got=[$typed]"};
  run.timeoutMs = 5000;
  run.actions = {{.waitFor = "child", .keys = "ls\r"}};
  const auto result = RunOnTerminal(run);
  ASSERT_FALSE(result.timedOut);
  EXPECT_NE(result.Text().find("got=[ls]"), std::string::npos) << result.Text();
}

TEST(LaunchOnTerminal, ABackgroundRunIsNotStoppedForTheCursorQuery) {
  // A program in the background that changed the terminal's mode would be stopped.
  TerminalRun run = e2e::InJobControlShell(std::string("'") + QUELB_BINARY +
                                           "' MON 'echo child' & wait $!; echo waited-$?");
  run.timeoutMs = 5000;
  const auto result = RunOnTerminal(run);
  ASSERT_FALSE(result.timedOut);
  EXPECT_NE(result.Text().find("waited-0"), std::string::npos) << result.Text();
}

}  // namespace
