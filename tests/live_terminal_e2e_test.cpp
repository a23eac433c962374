// A terminal that lives while the program runs: its window resized during the command and at
// the key prompt, the job stopped and continued, standard input left non-blocking, and a
// command that leaves colours of its own. After each the terminal is left as it was found.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "harness.h"

namespace {

using harness::RunOnTerminal;
using harness::TerminalResult;
using harness::TerminalRun;

constexpr const char* kNoticeTop =
    "QUELB is a product of Bramblecote Software. All rights reserved.";
constexpr const char* kNoticeEnd = "   Line 2: 555-0144 at 28800 baud";
constexpr int kShellLines = 60;

// What the shell prints after the program: 60 lines, which must scroll the whole screen.
std::string ShellLines() {
  std::string bytes;
  for (int i = 1; i <= kShellLines; ++i) bytes += "\r\nshell-" + std::to_string(i);
  return bytes;
}

// The line that shows `text`, 0 when none does.
int LineOf(const TerminalResult& result, const std::string& text) {
  for (int line = 1; line <= static_cast<int>(result.screen.size()); ++line) {
    if (result.Line(line) == text) return line;
  }
  return 0;
}

// The terminal's mode, cursor, scroll region and colours are as before the run: the shell's
// later lines scroll the whole screen of `rows` lines in the terminal's own colours.
void ExpectLeftAsFound(const TerminalResult& result, int rows, const std::string& name) {
  SCOPED_TRACE(name);
  EXPECT_TRUE(result.echoOn);
  EXPECT_TRUE(result.canonicalOn);
  EXPECT_TRUE(result.cursorVisible);
  EXPECT_EQ(result.scrollTop, 1);
  EXPECT_EQ(result.scrollBottom, 0);
  ASSERT_EQ(static_cast<int>(result.screen.size()), rows);
  std::vector<std::string> lines;
  for (int line = 1; line <= rows; ++line) {
    lines.push_back("shell-" + std::to_string(kShellLines - rows + line));
  }
  EXPECT_EQ(result.Text(), e2e::Lines(lines));
  const harness::Cell& cell = result.At(rows, 1);
  EXPECT_EQ(cell.fg, -1);
  EXPECT_EQ(cell.bg, -1);
  EXPECT_FALSE(cell.bold);
}

struct Resize {
  const char* name;
  int rows;
};
const Resize kResizes[] = {{"taller", 40}, {"shorter", 15}};

TEST(Resize, DuringTheCommandTheNoticeFollowsTheChildOnTheNewScreen) {
  for (const Resize& resize : kResizes) {
    TerminalRun run;
    run.args = {"MON", "echo child; sleep 0.5"};
    run.timeoutMs = 5000;
    run.actions = {{.waitFor = "child", .delayMs = 100, .rows = resize.rows, .cols = 80}};
    const auto shown = RunOnTerminal(run);
    ASSERT_FALSE(shown.timedOut) << resize.name;
    EXPECT_EQ(shown.exitCode, 0) << resize.name;
    // The notice scrolls in the new text area: its last line stands just above the cursor's
    // line, the last of the text area at most, and the bottom line stays free.
    const int end = LineOf(shown, kNoticeEnd);
    ASSERT_GT(end, 0) << resize.name << "\n" << shown.Text();
    EXPECT_EQ(end, std::min(21, resize.rows - 2)) << resize.name << "\n" << shown.Text();
    if (end > 14) {
      EXPECT_EQ(LineOf(shown, kNoticeTop), end - 14) << resize.name << "\n" << shown.Text();
    }
    const int child = LineOf(shown, "child");
    if (child > 0) {
      EXPECT_EQ(child, end - 16) << resize.name << "\n" << shown.Text();
    }
    EXPECT_EQ(shown.cursorRow, end + 1) << resize.name;
    EXPECT_EQ(shown.Line(resize.rows), "") << resize.name;

    run.afterRun = ShellLines();
    ExpectLeftAsFound(RunOnTerminal(run), resize.rows, resize.name);
  }
}

TEST(Resize, AtTheKeyPromptTheTerminalIsPutBackWhole) {
  for (const Resize& resize : kResizes) {
    TerminalRun run;
    run.binary = QUELB_ERROR_PATH_BINARY;
    run.args = {"5"};
    run.timeoutMs = 5000;
    run.actions = {{.waitFor = "Hit any key", .delayMs = 200, .rows = resize.rows, .cols = 80},
                   {.delayMs = 200, .keys = "k"}};
    run.afterRun = ShellLines();
    const auto result = RunOnTerminal(run);
    ASSERT_FALSE(result.timedOut) << resize.name;
    EXPECT_EQ(result.exitCode, 5) << resize.name;
    ExpectLeftAsFound(result, resize.rows, resize.name);
  }
}

// The part of the bytes from the first `from` on, up to `to` (the end when not found).
std::string Between(const std::string& bytes, const std::string& from, const std::string& to) {
  const size_t start = bytes.find(from);
  if (start == std::string::npos) return {};
  const size_t end = bytes.find(to, start);
  return bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(JobControl, AStopAtTheKeyPromptPutsTheTerminalBackAndTheContinueSetsItUpAgain) {
  // A job-control shell runs the program as a job of its own, notes the terminal's mode
  // while it is stopped, and brings it back with fg; the window is resized meanwhile.
  TerminalRun run = e2e::InJobControlShell(
      std::string("'") + QUELB_ERROR_PATH_BINARY +
      "' 5; echo stopped-$?; stty -a | tr ' ' '\\n' | grep -x -e -echo -e "
      "echo -e icanon -e -icanon | tr '\\n' ' '; echo; sleep 0.3; fg >/dev/null; "
      "echo ended-$?");
  run.timeoutMs = 6000;
  run.actions = {
      {.waitFor = "Hit any key", .delayMs = 300, .signal = SIGTSTP, .toForeground = true},
      {.waitFor = "stopped-", .rows = 40, .cols = 80},
      {.delayMs = 800, .keys = "k"}};
  const auto result = RunOnTerminal(run);
  ASSERT_FALSE(result.timedOut) << result.Text();
  EXPECT_EQ(result.actionsDone, 3);
  const std::string text = result.Text();
  EXPECT_NE(text.find("stopped-148"), std::string::npos) << text;
  EXPECT_NE(result.bytes.find("stopped-148\r\nicanon echo \r\n"), std::string::npos)
      << "the mode while stopped\n"
      << result.bytes;
  // One key, neither echoed nor waiting for Enter, ended the prompt.
  EXPECT_NE(text.find("ended-5"), std::string::npos) << text;
  EXPECT_EQ(text.find('k'), text.find("key")) << text;

  // Stopped: the scroll region off and the cursor shown after everything drawn before.
  const std::string untilStop = result.bytes.substr(0, result.bytes.find("stopped-"));
  EXPECT_TRUE(untilStop.ends_with("\0337\033[r\0338\033[?12l\033[?25h\033(B\033[m")) << untilStop;
  // Continued: at once the cursor where the stop found it, the region over the new screen's
  // text area and the hidden cursor; then the console's colour.
  const std::string continued = Between(result.bytes, "stopped-", "ended-");
  const std::string setUp = "\0337\033[1;39r\0338\033[?25l";
  EXPECT_NE(continued.find("\0338" + setUp), std::string::npos) << continued;
  EXPECT_NE(continued.find(setUp + "\033(B\033[m\033[40m\033[32m"), std::string::npos) << continued;
  EXPECT_TRUE(result.echoOn);
  EXPECT_TRUE(result.canonicalOn);
  EXPECT_TRUE(result.cursorVisible);
  EXPECT_EQ(result.scrollBottom, 0);
}

// The program as a job of a job-control shell, stopped by the preloaded library at the write
// `stopAt` (tests/stop_at_write.c) and brought back with fg; the shell says when the program
// stopped and how it ended. The library stands alone in LD_PRELOAD: the real clock, and
// schedules that give the same run on every day.
TerminalResult RunStoppedAtWrite(const std::string& stopAt, const std::string& tail) {
  TerminalRun run = e2e::InJobControlShell(
      "QUELB_TEST_STOP_AT_WRITE=" + stopAt + " LD_PRELOAD='" + QUELB_STOP_AT_WRITE_LIBRARY + "' '" +
      QUELB_BINARY + "' " + tail + "; echo stopped-$?; fg >/dev/null; echo ended-$?");
  run.date = "";
  run.timeoutMs = 6000;
  return RunOnTerminal(run);
}

TEST(JobControl, AStopDuringAWriteLetsTheRestGoOnWhereTheRunHadReached) {
  // A refusal: the notice on lines 6 to 20, its first line in red. The shell writes its line
  // where the stop left the cursor; the rest of the cut piece writes over it.
  struct Case {
    const char* name;
    const char* stopAt;
  };
  const Case cases[] = {
      {"in the middle of a notice line", "14/2"},
      {"in the middle of a coloured line", "13/2"},
      {"just before a notice line", "14"},
  };
  for (const Case& c : cases) {
    const auto result = RunStoppedAtWrite(c.stopAt, "NNNNNNN echo x");
    ASSERT_FALSE(result.timedOut) << c.name;
    EXPECT_NE(result.bytes.find("stopped-148"), std::string::npos) << c.name;
    for (size_t i = 0; i < e2e::kNotice.size(); ++i) {
      EXPECT_EQ(result.Line(6 + static_cast<int>(i)), e2e::kNotice[i]) << c.name << "\n"
                                                                       << result.Text();
    }
    EXPECT_EQ(result.Line(21), "ended-0") << c.name;
    EXPECT_EQ(e2e::PcColour(result.At(6, 60)), 4) << c.name << ": the rest in the line's colour";
    // Going on: the cursor and attributes where the stop found them, the region and the
    // hidden cursor, before any more of the piece.
    const std::string continued = Between(result.bytes, "stopped-", "ended-");
    EXPECT_NE(continued.find("\r\n\0338\0337\033[1;24r\0338\033[?25l"), std::string::npos)
        << c.name << ": " << continued;
    EXPECT_TRUE(result.cursorVisible) << c.name;
    EXPECT_EQ(result.scrollBottom, 0) << c.name;
  }
}

TEST(JobControl, AStopAsTheTerminalIsHandedOverComesOnceItIsHandedOver) {
  struct Case {
    const char* name;
    const char* stopAt;  // the write that hands the terminal over
    const char* tail;
  };
  const Case cases[] = {
      {"to the command", "9", "YYYYYYY echo child"},
      {"at the end of the run", "28", "NNNNNNN echo x"},
  };
  for (const Case& c : cases) {
    const auto result = RunStoppedAtWrite(c.stopAt, c.tail);
    ASSERT_FALSE(result.timedOut) << c.name;
    const std::string untilStop = result.bytes.substr(0, result.bytes.find("stopped-148"));
    EXPECT_TRUE(untilStop.ends_with("\0337\033[r\0338\033[?12l\033[?25h\033(B\033[m"))
        << c.name << ": stopped with the terminal handed over: " << untilStop;
    EXPECT_NE(result.Text().find("ended-0"), std::string::npos) << c.name << "\n" << result.Text();
    EXPECT_TRUE(result.cursorVisible) << c.name;
    EXPECT_EQ(result.scrollBottom, 0) << c.name;
  }
}

TEST(JobControl, InTheBackgroundAtTheKeyPromptNothingIsSetUp) {
  // Stopped at the key prompt and sent on in the background with bg, the program stops again
  // when it reads the key typed meanwhile, and takes it once fg brings it back.
  TerminalRun run = e2e::InJobControlShell(
      std::string("'") + QUELB_ERROR_PATH_BINARY +
      "' 5; echo stopped-$?; bg >/dev/null; echo in-back''ground; sleep 0.6; "
      "echo before-fg; fg >/dev/null; echo ended-$?");
  run.timeoutMs = 6000;
  run.actions = {
      {.waitFor = "Hit any key", .delayMs = 300, .signal = SIGTSTP, .toForeground = true},
      {.waitFor = "in-background", .delayMs = 200, .keys = "k"}};
  run.afterRun = ShellLines();
  const auto result = RunOnTerminal(run);
  ASSERT_FALSE(result.timedOut) << result.Text();
  EXPECT_EQ(result.actionsDone, 2);
  const std::string background = Between(result.bytes, "stopped-", "before-fg");
  EXPECT_EQ(background.find("\033[?25l"), std::string::npos)
      << "the cursor stays shown for the shell: " << background;
  EXPECT_EQ(background.find("r\0338"), std::string::npos)
      << "no scroll region is set for the shell: " << background;
  const std::string foreground = Between(result.bytes, "before-fg", "ended-");
  EXPECT_NE(foreground.find("\033[?25l"), std::string::npos)
      << "set up again once in the foreground: " << foreground;
  EXPECT_NE(result.bytes.find("ended-5"), std::string::npos) << result.Text();
  ExpectLeftAsFound(result, 25, "bg at the key prompt");
}

TEST(JobControl, AStopThatIsNotCarriedOutLeavesThePromptWorking) {
  // Started by the harness, the program leads a process group that no shell of its session
  // controls: the system drops a stop sent to it, and no continue follows.
  for (const int signal : {SIGTSTP, SIGTTIN, SIGTTOU}) {
    TerminalRun run;
    run.binary = QUELB_ERROR_PATH_BINARY;
    run.args = {"5"};
    run.timeoutMs = 4000;
    run.actions = {{.waitFor = "Hit any key", .delayMs = 300, .signal = signal},
                   {.delayMs = 300, .keys = "k"}};
    const auto result = RunOnTerminal(run);
    ASSERT_FALSE(result.timedOut) << signal;
    EXPECT_EQ(result.exitCode, 5) << signal;
    EXPECT_EQ(result.Line(6), "Hit any key to return to system") << signal;
    const std::string afterPrompt = Between(result.bytes, "return to system", "\033[7;1H");
    EXPECT_NE(afterPrompt.find("\033[?25h\033(B\033[m\0338\0337\033[1;24r\0338\033[?25l"),
              std::string::npos)
        << signal << ": put back, then set up again: " << afterPrompt;
    EXPECT_TRUE(result.echoOn) << signal;
    EXPECT_TRUE(result.canonicalOn) << signal;
  }
}

TEST(JobControl, AStopTheCallerIgnoredStaysIgnored) {
  TerminalRun run;
  run.binary = QUELB_ERROR_PATH_BINARY;
  run.args = {"5"};
  run.ignoredSignals = {SIGTSTP};
  run.timeoutMs = 4000;
  run.actions = {{.waitFor = "Hit any key", .delayMs = 300, .signal = SIGTSTP},
                 {.delayMs = 300, .keys = "k"}};
  const auto result = RunOnTerminal(run);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 5);
  const std::string afterPrompt = result.bytes.substr(result.bytes.find("return to system"));
  EXPECT_EQ(afterPrompt.find("\033[?25h"), afterPrompt.rfind("\033[?25h"))
      << "the terminal is put back only at the end: " << afterPrompt;
}

TEST(JobControl, AStopWhileTheCommandRunsIsTheCommands) {
  // The program stops and goes on with its child and draws nothing meanwhile.
  TerminalRun run = e2e::InJobControlShell(
      std::string("'") + QUELB_BINARY +
      "' MON 'echo child; sleep 0.4'; echo stopped-$?; fg >/dev/null; echo ended-$?");
  run.timeoutMs = 6000;
  run.actions = {{.waitFor = "child", .delayMs = 100, .signal = SIGTSTP, .toForeground = true}};
  const auto result = RunOnTerminal(run);
  ASSERT_FALSE(result.timedOut);
  const std::string text = result.Text();
  EXPECT_NE(text.find("stopped-148"), std::string::npos) << text;
  EXPECT_NE(text.find(kNoticeEnd), std::string::npos) << text;
  EXPECT_NE(text.find("ended-0"), std::string::npos) << text;
  EXPECT_EQ(Between(result.bytes, "\033[mchild", "stopped-"), "\033[mchild\r\n");
  EXPECT_EQ(result.scrollBottom, 0);
  EXPECT_TRUE(result.cursorVisible);
}

TEST(KeyPrompt, OneKeyIsReadAndEveryByteAfterItStaysForTheShell) {
  // The shell reads what is left in the terminal's input once the program has ended.
  const std::string dir = e2e::TemporaryDirectory();
  struct Case {
    const char* name;
    std::vector<std::string> keys;  // sent 200 ms apart
    std::string left;
  };
  const Case cases[] = {
      {"a letter and a command typed ahead", {"xecho typed-ahead"}, "echo typed-ahead"},
      {"an arrow with a modifier", {"\033[1;5Aecho"}, "echo"},
      {"a function key", {"\033[15~ls"}, "ls"},
      {"an SS3 key", {"\033OPab"}, "ab"},
      {"a UTF-8 character", {"\xc3\xa9z"}, "z"},
      {"a three-byte character", {"\xe2\x82\xacz"}, "z"},
      {"Alt and a letter", {"\033xyz"}, "yz"},
      {"ESC alone, then a key", {"\033", "z"}, "z"},
  };
  for (const Case& c : cases) {
    TerminalRun run;
    run.binary = "/bin/sh";
    run.args = {"-c", std::string("'") + QUELB_ERROR_PATH_BINARY +
                          "' 5; echo status-$?; sleep 0.6; stty -icanon -echo min 0 time 3; "
                          "cat > left; stty icanon echo; echo fin''ished"};
    run.workdir = dir;
    run.timeoutMs = 5000;
    run.actions = {{.waitFor = "Hit any key", .delayMs = 300, .keys = c.keys[0]}};
    for (size_t i = 1; i < c.keys.size(); ++i)
      run.actions.push_back({.delayMs = 200, .keys = c.keys[i]});
    const auto result = RunOnTerminal(run);
    ASSERT_FALSE(result.timedOut) << c.name;
    const std::string text = result.Text();
    EXPECT_NE(text.find("status-5"), std::string::npos) << c.name << "\n" << text;
    EXPECT_NE(text.find("finished"), std::string::npos) << c.name << "\n" << text;
    EXPECT_EQ(e2e::ReadFile(dir + "/left"), c.left) << c.name;
    EXPECT_TRUE(result.echoOn) << c.name;
    EXPECT_TRUE(result.canonicalOn) << c.name;
    EXPECT_TRUE(result.cursorVisible) << c.name;
  }
  e2e::RemoveDirectory(dir);
}

TEST(KeyPrompt, WithoutAControllingTerminalTheKeyIsAskedFor) {
  // setsid -w runs the program in a session of its own: fd 0 and fd 1 are still the terminal,
  // but no job control applies.
  TerminalRun run;
  run.binary = "/usr/bin/setsid";
  run.args = {"-w", QUELB_ERROR_PATH_BINARY, "5"};
  run.timeoutMs = 4000;
  run.actions = {{.waitFor = "Hit any key", .delayMs = 300, .keys = "k"}};
  run.afterRun = ShellLines();
  const auto result = RunOnTerminal(run);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_EQ(result.actionsDone, 1) << "no key prompt";
  ExpectLeftAsFound(result, 25, "no controlling terminal");
}

TEST(NonBlockingInput, TheKeyPromptStillWaitsForItsKey) {
  TerminalRun run;
  run.binary = QUELB_ERROR_PATH_BINARY;
  run.args = {"5"};
  run.stdinNonBlocking = true;
  run.timeoutMs = 4000;
  run.actions = {{.waitFor = "Hit any key", .delayMs = 500, .keys = "k"}};
  run.afterRun = ShellLines();
  const auto result = RunOnTerminal(run);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_EQ(result.actionsDone, 1) << "the prompt ended before the key came";
  ExpectLeftAsFound(result, 25, "non-blocking");
}

TEST(NoColour, AChildsColoursDoNotStayForTheNotice) {
  TerminalRun run;
  run.env = {"NO_COLOR=1"};
  run.args = {"MON", R"(printf '\033[1;35;44mchild\n')"};
  const auto shown = RunOnTerminal(run);
  EXPECT_EQ(shown.exitCode, 0);
  EXPECT_EQ(shown.Line(5), "child");
  EXPECT_EQ(shown.At(5, 1).bg, 4) << "the child's own text keeps its colours";
  for (const int line : {7, 21}) {
    const harness::Cell& cell = shown.At(line, 1);
    EXPECT_EQ(cell.fg, -1) << line;
    EXPECT_EQ(cell.bg, -1) << line;
    EXPECT_FALSE(cell.bold) << line;
  }
  EXPECT_EQ(shown.Line(7), kNoticeTop);
  EXPECT_EQ(shown.At(6, 1).bg, -1) << "the notice's empty line is blank in the terminal's colours";

  run.afterRun = ShellLines();
  ExpectLeftAsFound(RunOnTerminal(run), 25, "NO_COLOR");
}

}  // namespace
