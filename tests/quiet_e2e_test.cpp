// The quiet run for real: `quelb --quiet` and `quelb -q` on a faked date, redirected and on a
// terminal: its statuses, its silence on standard output, its one line on standard error, and
// a terminal that nothing of the program's own reaches, through a command, an interrupt and an
// ending signal.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "harness.h"

namespace {

using harness::RedirectedRun;
using harness::RunOnTerminal;
using harness::RunRedirected;
using harness::TerminalRun;

class Quiet : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = e2e::TemporaryDirectory();
    ASSERT_FALSE(dir_.empty());
    // A shell that notes what it was handed, prints it and ends with the status 3 names.
    e2e::WriteExecutable(dir_ + "/shell", "#!/bin/sh\nprintf '%s' \"$2\" > '" + dir_ +
                                              "/launched'\nprintf 'out:%s\\n' \"$2\"\n"
                                              "case \"$2\" in *three*) exit 3;; esac\n");
  }
  void TearDown() override { e2e::RemoveDirectory(dir_); }

  [[nodiscard]] harness::RedirectedResult Redirected(const std::vector<std::string>& args,
                                                     const std::string& date) const {
    RedirectedRun run;
    run.args = args;
    run.date = date;
    run.env = {"SHELL=" + dir_ + "/shell"};
    return RunRedirected(run);
  }
  // The command handed to the shell, or "(none)".
  [[nodiscard]] std::string Launched() const {
    const std::string path = dir_ + "/launched";
    if (!std::filesystem::exists(path)) return "(none)";
    std::string command = e2e::ReadFile(path);
    e2e::RemoveFile(path);
    return command;
  }

  std::string dir_;
};

TEST_F(Quiet, StatusesAndStreams) {
  struct Case {
    std::vector<std::string> args;
    std::string date;
    int status;
    std::string output;  // the command's own
    std::string errors;  // exactly, or what the one line begins with when it ends in "..."
    std::string launched;
  };
  const Case cases[] = {
      {{"--quiet", "MON", "backup.sh", "-v"},
       "2027-02-15",
       0,
       "out:backup.sh -v\n",
       "",
       "backup.sh -v"},
      {{"-q", "Fri", "Tar", "three"}, "2031-07-04", 3, "out:Tar three\n", "", "Tar three"},
      {{"-q", "=15", "x"}, "2027-03-15", 0, "out: x\n", "", " x"},
      {{"-q", "=L", "x"}, "2096-02-29", 0, "out:x\n", "", "x"},
      {{"-q", "=L", "x"}, "2096-02-28", 0, "", "", "(none)"},
      {{"-q", "TUE", "x"}, "2027-02-15", 0, "", "", "(none)"},
      {{"-q", "NNNNNNY", "x"}, "2027-02-15", 0, "", "", "(none)"},
      {{"-q", "FIR", "x"},
       "2027-02-19",
       125,
       "",
       "quelb: never runs: only the first three letters of a day word count, and \"FIR\" names "
       "no weekday; it could have been FRI.\n",
       "(none)"},
      {{"-q", "0", "x"},
       "2027-02-15",
       125,
       "",
       "quelb: not run, as the schedule is probably not what was meant: a day code is one digit "
       "alone, 1 for Sunday to 7 for Saturday, so \"0\" names no day; for Sundays...",
       "(none)"},
      {{"--quiet", "8", "x"},
       "2027-02-15",
       125,
       "",
       "quelb: never runs: \"8\" is no day code...",
       "(none)"},
      {{"-q", "=32", "x"},
       "2027-02-15",
       125,
       "",
       "quelb: never runs: the day field \"32\"...",
       "(none)"},
      {{"-q", "NNNNNNN"},
       "2027-02-15",
       125,
       "",
       "quelb: never runs: the mask \"NNNNNNN\"...",
       "(none)"},
      // A likely mistake that the preview notes, even on a day a run would start it.
      {{"-q", "Mon-Fri", "backup.sh"},
       "2027-02-15",
       125,
       "",
       "quelb: not run, as the schedule is probably not what was meant: a day word names one "
       "weekday by its first three letters, so \"MON-FRI\" runs on Mondays alone; for Monday to "
       "Friday write the mask NYYYYYN.\n",
       "(none)"},
      {{"-q", "==15", "x"},
       "2027-02-15",
       125,
       "",
       "quelb: not run, as the schedule is probably not what was meant: the day of a monthly "
       "schedule is the two characters after \"=\", here \"=1\"...",
       "(none)"},
      {{"-q"}, "2027-02-15", 125, "", "quelb: never runs: ...", "(none)"},
      {{"-q", "=1"},
       "2027-02-15",
       125,
       "",
       "quelb: \"=1\" is too short for a monthly schedule...",
       "(none)"},
      {{"-q", "YNN"},
       "2027-02-15",
       5,
       "",
       "quelb: \"YNN\" begins with Y or N, so it is read as a mask, and a mask needs seven days: "
       "the run stops with run-time error 5, Illegal function call\n",
       "(none)"},
      {{"-q", "=%5", "x"},
       "2027-02-15",
       13,
       "",
       "quelb: the day field \"%5\" of a monthly schedule cannot be read as a number...",
       "(none)"},
      {{"-q", "MON", std::string(124, 'x')},
       "2027-02-15",
       0,
       "out:" + std::string(124, 'x') + "\n",
       "",
       std::string(124, 'x')},
      {{"-q", "MON", std::string(125, 'x')},
       "2027-02-15",
       5,
       "",
       "quelb: the command is 125 bytes long...",
       "(none)"},
      {{"-q", "TUE", std::string(30000, 'x')}, "2027-02-15", 0, "", "", "(none)"},
      // Not the option: an ordinary run, whose words go to standard output.
      {{"-qMON", "x"}, "2027-02-15", 0, "\r\nQuelb version 1.4", "", "(none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case: " + c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : "") + " on " +
                 c.date);
    const auto result = Redirected(c.args, c.date);
    EXPECT_EQ(result.exitCode, c.status);
    if (c.output.starts_with("\r\n")) {
      EXPECT_NE(result.bytes.find(c.output.substr(2)), std::string::npos) << result.bytes;
    } else {
      EXPECT_EQ(result.bytes, c.output);
    }
    if (c.errors.ends_with("...")) {
      EXPECT_TRUE(result.errBytes.starts_with(c.errors.substr(0, c.errors.size() - 3)))
          << result.errBytes;
      EXPECT_TRUE(result.errBytes.ends_with("\n")) << result.errBytes;
      EXPECT_EQ(result.errBytes.find('\n'), result.errBytes.size() - 1) << result.errBytes;
    } else {
      EXPECT_EQ(result.errBytes, c.errors);
    }
    EXPECT_EQ(Launched(), c.launched);
  }
}

TEST_F(Quiet, AShellThatCannotStartIsOneLineWithItsErrorNumber) {
  RedirectedRun run;
  run.args = {"-q", "MON", "x"};
  run.env = {"SHELL=" + dir_ + "/no-such-shell"};
  const auto result = RunRedirected(run);
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_EQ(result.bytes, "");
  EXPECT_EQ(result.errBytes, "quelb: the interpreter \"" + dir_ +
                                 "/no-such-shell\" could not be started: the run stops with "
                                 "run-time error 5, Illegal function call\n");
}

// On a terminal the screen shows the command's output and the one line alone: nothing cleared,
// drawn, hidden or asked, and the terminal's mode as it was.
TEST_F(Quiet, OnATerminalNothingOfTheProgramsOwnIsSent) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string bytes;  // everything the terminal got, its own CR before each LF included
  };
  const Case cases[] = {
      {{"-q", "MON", "x"}, 0, "out:x\r\n"},
      {{"-q", "TUE", "x"}, 0, ""},
      {{"-q", "MON", "\x1b[2J\x1b]0;t\a"}, 0, "out:\x1b[2J\x1b]0;t\a\r\n"},
      {{"-q", "FR\x1b[2J", "x"},
       125,
       "quelb: never runs: only the first three letters of a day word count, and \"FR\\x1B\" "
       "names no weekday; it could have been FRI.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case: " + c.args[1]);
    TerminalRun run;
    run.args = c.args;
    run.env = {"SHELL=" + dir_ + "/shell"};
    run.afterRun = "after";
    const auto result = RunOnTerminal(run);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, c.status);
    EXPECT_EQ(result.bytes, c.bytes);
    EXPECT_TRUE(result.echoOn);
    EXPECT_TRUE(result.canonicalOn);
    EXPECT_TRUE(result.cursorVisible);
  }
}

TEST_F(Quiet, TheInterruptKeyIsTheCommandsAndAnEndingSignalLeavesNothingToPutBack) {
  struct Case {
    const char* name;
    harness::Action action;
    int status;
    int signal;
  };
  const Case cases[] = {
      {"the interrupt key ends the command",
       {.waitFor = "armed", .delayMs = 100, .keys = "\x03"},
       128 + SIGINT,
       0},
      {"a termination ends the program",
       {.waitFor = "armed", .delayMs = 100, .signal = SIGTERM},
       -1,
       SIGTERM},
      {"a hang-up ends the program",
       {.waitFor = "armed", .delayMs = 100, .signal = SIGHUP},
       -1,
       SIGHUP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalRun run;
    run.args = {"-q", "MON", "echo ar''med; sleep 5"};
    run.timeoutMs = 4000;
    run.actions = {c.action};
    const auto result = RunOnTerminal(run);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, c.status);
    EXPECT_EQ(result.termSignal, c.signal);
    // The command's line, and the terminal's echo of the key: nothing of the program's own.
    EXPECT_TRUE(result.bytes == "armed\r\n" || result.bytes == "armed\r\n^C") << result.bytes;
    EXPECT_TRUE(result.echoOn);
    EXPECT_TRUE(result.canonicalOn);
  }
}

}  // namespace
