// What a script sees of a run: `--help` and `--version`, and the exit status, redirected and on
// a terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_support.h"
#include "harness.h"

namespace {

using harness::RedirectedRun;
using harness::RunOnTerminal;
using harness::RunRedirected;
using harness::TerminalRun;

TEST(Information, HelpAndVersionAreWrittenAsTheyAre) {
  struct Case {
    std::string word;
    std::string begins;
  };
  // Each expected beginning includes its line end, so "quelb 1.4\n" also refuses a longer version
  // such as 1.4.1, while the text after the first line of the help is left unchecked.
  const Case cases[] = {{"--version", "quelb 1.4\n"},
                        {"--help", "Usage: quelb SCHEDULE [COMMAND...]\n"},
                        {"-h", "Usage: quelb SCHEDULE [COMMAND...]\n"}};
  for (const Case& c : cases) {
    RedirectedRun redirected;
    redirected.args = {c.word};
    const auto written = RunRedirected(redirected);
    EXPECT_EQ(written.exitCode, 0) << c.word;
    EXPECT_EQ(written.bytes.substr(0, c.begins.size()), c.begins) << c.word;
    EXPECT_EQ(written.bytes.find('\r'), std::string::npos) << c.word << ": plain line ends";
    EXPECT_EQ(written.bytes.find("QUELB is a product"), std::string::npos) << c.word;

    TerminalRun onTerminal;
    onTerminal.args = {c.word};
    const auto shown = RunOnTerminal(onTerminal);
    EXPECT_EQ(shown.exitCode, 0) << c.word;
    // The screen row comes without its line end, so one is added back, and the expectation is cut
    // just after its own first line end: for "quelb 1.4\n" the find gives 9 and the ten characters
    // kept are the whole string.
    EXPECT_EQ(shown.Line(1) + "\n", c.begins.substr(0, c.begins.find('\n') + 1)) << c.word;
    EXPECT_EQ(shown.bytes.find("\033["), std::string::npos)
        << c.word << ": no clearing, no colour, no scroll region";
    EXPECT_TRUE(shown.cursorVisible) << c.word;
  }
}

TEST(Information, AFailedWriteIsToldOnStandardErrorWithStatusOne) {
  struct Case {
    std::string word;
    std::string redirection;
    std::string told;
  };
  // Linux fails a write to /dev/full as on a full disk, and >&- starts the program with descriptor
  // 1 closed, so the two errors differ in their text but share status 1.
  const Case cases[] = {
      {"--help", ">/dev/full", "quelb: write error: No space left on device\n"},
      {"--version", ">/dev/full", "quelb: write error: No space left on device\n"},
      {"--version", ">&-", "quelb: write error: Bad file descriptor\n"},
  };
  for (const Case& c : cases) {
    RedirectedRun redirected;
    // The real clock: the date-faking library would take a closed descriptor 1 for itself.
    redirected.date = "";
    redirected.binary = "/bin/sh";
    // The shell takes the first word after the -c string as $0, so the binary's path needs no
    // quoting inside the script. With exec the program replaces the shell, and the status and
    // error text checked are its own.
    redirected.args = {"-c", "exec \"$0\" " + c.word + " " + c.redirection, QUELB_BINARY};
    const auto written = RunRedirected(redirected);
    EXPECT_EQ(written.exitCode, 1) << c.word << c.redirection;
    EXPECT_EQ(written.errBytes, c.told) << c.word << c.redirection;
  }
}

TEST(Information, AnyOtherCommandLineIsASchedule) {
  struct Case {
    std::vector<std::string> args;
    std::string refusal;
  };
  // A second argument is enough to turn an option word into a schedule; the refusal names it in
  // capitals, and the status stays 0.
  const Case cases[] = {
      {{"--help", "me"}, "Today is not --HELP. Event me will not be ran.\r\n"},
      {{"-h", "me"}, "Today is not -H. Event me will not be ran.\r\n"},
  };
  for (const Case& c : cases) {
    RedirectedRun redirected;
    redirected.args = c.args;
    const auto written = RunRedirected(redirected);
    EXPECT_EQ(written.bytes, e2e::kMondayStart + c.refusal + "\r\n" + e2e::NoticeBytes());
    EXPECT_EQ(written.exitCode, 0);
  }
}

TEST(ExitStatus, TheCommandsOwnAfterItRan) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
  };
  // The rows rest on the harness's default date being a Monday the 15th: MON and =15 launch, TUE
  // refuses. A shell reports death by a signal as 128 plus its number, so SIGTERM gives 143. In
  // the =%5 row 13 rather than 7 shows that the command never ran.
  const Case cases[] = {
      {"exit 7", {"MON", "exit 7"}, 7},
      {"false", {"MON", "false"}, 1},
      {"a command the shell cannot find", {"MON", "no-such-command-anywhere"}, 127},
      {"killed by a signal", {"MON", "kill -TERM $$"}, 128 + 15},
      {"the monthly form", {"=15", "exit 4"}, 4},
      {"a refusal launches nothing", {"TUE", "exit 7"}, 0},
      {"nor does the monthly usage text", {"=1"}, 0},
      {"a fatal error keeps its number", {"YNN"}, 5},
      {"a type mismatch", {"=%5", "exit 7"}, 13},
  };
  for (const Case& c : cases) {
    RedirectedRun redirected;
    redirected.args = c.args;
    redirected.env = {"SHELL=/bin/sh"};
    const auto written = RunRedirected(redirected);
    EXPECT_EQ(written.exitCode, c.status) << c.name;
  }
}

TEST(ExitStatus, TheInteractiveShellsOwn) {
  RedirectedRun redirected;
  redirected.args = {"MON"};
  redirected.stdinIsTerminal = true;
  // The keys wait for the announcement, and their line end makes the shell act on them. Status 9
  // cannot be mistaken for a plain success or failure.
  redirected.actions = {{.waitFor = "EXECUTING EVENT", .delayMs = 100, .keys = "exit 9\n"}};
  const auto written = RunRedirected(redirected);
  EXPECT_EQ(written.exitCode, 9);
}

}  // namespace
