// A terminal that lives while the program runs: its window resized during the command and at
// the key prompt, the job stopped and continued, standard input left non-blocking, and a
// command that leaves colours of its own. After each the terminal is left as it was found.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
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
  // Continued: taken back as after a command, the cursor asked for (the shell wrote
  // meanwhile), then the region over the new screen's text area, the hidden cursor and the
  // console's colour.
  const std::string continued = Between(result.bytes, "stopped-", "ended-");
  const size_t asked = continued.find("\033[6n\033[c");
  const size_t setUp = continued.find("\0337\033[1;39r\0338\033[?25l\033(B\033[m\033[40m\033[32m");
  EXPECT_NE(asked, std::string::npos) << continued;
  EXPECT_NE(setUp, std::string::npos) << continued;
  EXPECT_LT(asked, setUp) << continued;
  EXPECT_TRUE(result.echoOn);
  EXPECT_TRUE(result.canonicalOn);
  EXPECT_TRUE(result.cursorVisible);
  EXPECT_EQ(result.scrollBottom, 0);
}

// The terminal's echo and canonical flags as the shell prints them ("icanon echo "), for a
// script that runs in a test's job-control shell.
constexpr const char* kPrintMode =
    "stty -a | tr ' ' '\\n' | grep -x -e -echo -e echo -e icanon -e -icanon | tr '\\n' ' '; echo";

TEST(JobControl, AfterAStopNoHandlerSawTheContinueTakesTheTerminalBackInFull) {
  // SIGSTOP at the key prompt: nothing can be put back, and bash or zsh puts its own mode back
  // while the job is stopped (here stty, with the mode noted before the run); another shell
  // leaves the program's raw mode. Once fg brings the program back, the cursor is asked for in
  // raw mode, the terminal echoes none of the answers and the shell reads none of them, one key
  // ends the prompt at once, and the terminal gets the shell's mode back at the end.
  const std::string dir = e2e::TemporaryDirectory();
  struct Case {
    const char* name;
    const char* whileStopped;
  };
  const Case cases[] = {
      {"the shell puts its own mode back", "stty \"$mode\""},
      {"the shell leaves the mode as it is", ":"},
  };
  for (const Case& c : cases) {
    TerminalRun run = e2e::InJobControlShell(
        std::string("mode=$(stty -g); '") + QUELB_ERROR_PATH_BINARY + "' 5; echo stopped-$?; " +
        c.whileStopped + "; fg >/dev/null; echo ended-$?; " + kPrintMode +
        "; sleep 0.6; stty -icanon -echo min 0 time 3; cat > left; stty \"$mode\"");
    run.workdir = dir;
    run.timeoutMs = 6000;
    run.actions = {
        {.waitFor = "Hit any key", .delayMs = 300, .signal = SIGSTOP, .toForeground = true},
        {.waitFor = "stopped-", .delayMs = 800, .keys = "k"}};
    const auto result = RunOnTerminal(run);
    ASSERT_FALSE(result.timedOut) << c.name << "\n" << result.Text();
    EXPECT_EQ(result.actionsDone, 2) << c.name;
    const std::string text = result.Text();
    EXPECT_NE(text.find("stopped-147"), std::string::npos) << c.name << "\n" << text;
    EXPECT_NE(result.bytes.find("ended-5\r\nicanon echo \r\n"), std::string::npos)
        << c.name << ": the mode at the end\n"
        << result.bytes;
    EXPECT_EQ(text.find('k'), text.find("key")) << c.name << ": the key is not echoed\n" << text;
    EXPECT_EQ(text.find("^["), std::string::npos) << c.name << ": no answer echoed\n" << text;
    EXPECT_EQ(e2e::ReadFile(dir + "/left"), "") << c.name << ": nothing of the answers";
    // Taken back as after a command: the cursor asked for, then the region and hidden cursor.
    const std::string continued = Between(result.bytes, "stopped-", "ended-");
    const size_t asked = continued.find("\033[6n\033[c");
    EXPECT_NE(asked, std::string::npos) << c.name << ": " << continued;
    EXPECT_NE(continued.find("\0337\033[1;24r\0338\033[?25l", asked), std::string::npos)
        << c.name << ": " << continued;
  }
  e2e::RemoveDirectory(dir);
}

// The program as a job of a job-control shell, stopped by the preloaded library at the write
// `stopAt` (tests/stop_at_write.c) and brought back with fg. While the program is stopped the
// shell says so and writes `shellLines` lines more, and at the end it says how the program
// ended. The library joins the date-faking one in LD_PRELOAD.
TerminalResult RunStoppedAtWrite(const std::string& stopAt, const std::string& tail, int rows = 25,
                                 int shellLines = 0, const std::string& term = "xterm-256color") {
  TerminalRun run = e2e::InJobControlShell(
      "QUELB_TEST_STOP_AT_WRITE=" + stopAt + " LD_PRELOAD=\"$LD_PRELOAD " +
      QUELB_STOP_AT_WRITE_LIBRARY + "\" '" + QUELB_BINARY + "' " + tail +
      "; echo stopped-$?; i=0; while [ $i -lt " + std::to_string(shellLines) +
      " ]; do i=$((i+1)); echo shell-$i; done; fg >/dev/null; echo ended-$?");
  run.rows = rows;
  run.term = term;
  run.timeoutMs = 8000;
  return RunOnTerminal(run);
}

// What the refusal of NNNNNNN echo x shows on the harness's Monday, line by line.
std::vector<std::string> RefusalLines() {
  std::vector<std::string> lines = {
      "Quelb version 1.4", "", "This is Monday",
      "Today is not in specified range. Event  echo x will not be ran.", ""};
  lines.insert(lines.end(), e2e::kNotice.begin(), e2e::kNotice.end());
  return lines;
}

// The screen of `rows` lines shows the last of `lines` from its top on, as many as its text
// area holds, and nothing below them.
void ExpectScreen(const TerminalResult& result, const std::vector<std::string>& lines, int rows,
                  const std::string& name) {
  const size_t shown = std::min(lines.size(), static_cast<size_t>(rows - 1));
  std::vector<std::string> expected(lines.end() - static_cast<ptrdiff_t>(shown), lines.end());
  expected.resize(static_cast<size_t>(rows));
  EXPECT_EQ(result.Text(), e2e::Lines(expected)) << name;
}

// Whether `bytes` end inside an escape sequence or inside a UTF-8 character.
bool EndsInsideASequence(std::string_view bytes) {
  const size_t escape = bytes.rfind('\033');
  if (escape != std::string_view::npos) {
    const std::string_view rest = bytes.substr(escape + 1);
    if (rest.empty()) return true;
    if (rest[0] == '[') {
      const bool ended = std::any_of(rest.begin() + 1, rest.end(),
                                     [](char byte) { return byte >= 0x40 && byte <= 0x7E; });
      if (!ended) return true;
    } else if ((rest[0] == '(' || rest[0] == ')') && rest.size() < 2) {
      return true;
    }
  }
  size_t continuations = 0;
  size_t at = bytes.size();
  while (at > 0 && (static_cast<unsigned char>(bytes[at - 1]) & 0xC0) == 0x80 &&
         continuations < 3) {
    --at;
    ++continuations;
  }
  if (at == 0) return false;
  const auto lead = static_cast<unsigned char>(bytes[at - 1]);
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return length > 1 && continuations + 1 < length;
}

// The bytes that put the terminal back at a stop.
constexpr std::string_view kPutBack = "\0337\033[r\0338\033[?12l\033[?25h\033(B\033[m";

// Expects the bytes to put the terminal back at the stop after a whole sequence and a whole
// character: `bytes` up to the shell's first words after it.
void ExpectPutBackWhole(const std::string& bytes, const std::string& name) {
  const size_t putBack = bytes.rfind(kPutBack, bytes.find("stopped-"));
  ASSERT_NE(putBack, std::string::npos) << name << ": not put back\n" << bytes;
  EXPECT_FALSE(EndsInsideASequence(std::string_view(bytes).substr(0, putBack)))
      << name << ": put back inside a sequence or a character: "
      << e2e::Normalised(bytes.substr(putBack > 40 ? putBack - 40 : 0, 80));
}

TEST(JobControl, AStopDuringAWriteIsCarriedOutOnceThePieceIsWhole) {
  // A refusal: its notice on lines 6 to 20. A stop that comes while a piece is being written
  // waits until that piece is whole; the shell writes below it, and once fg brings the
  // program back the rest of the run goes on below the shell's line.
  struct Case {
    const char* name;
    const char* stopAt;
    size_t linesBefore;  // the lines whole before the stop
  };
  const Case cases[] = {
      {"in the middle of a notice line", "14/2", 7},
      {"in the middle of a coloured line", "13/2", 6},
      {"inside a colour sequence", "20/2", 13},
      {"as the write of a notice line begins", "14", 7},
  };
  for (const Case& c : cases) {
    const auto result = RunStoppedAtWrite(c.stopAt, "NNNNNNN echo x");
    ASSERT_FALSE(result.timedOut) << c.name;
    ExpectPutBackWhole(result.bytes, c.name);
    std::vector<std::string> lines = RefusalLines();
    lines.insert(lines.begin() + static_cast<ptrdiff_t>(c.linesBefore), "stopped-148");
    lines.emplace_back("ended-0");
    ExpectScreen(result, lines, 25, c.name);
    const auto red = std::find(lines.begin(), lines.end(), e2e::kNotice[0]) - lines.begin() + 1;
    EXPECT_EQ(e2e::PcColour(result.At(static_cast<int>(red), 60)), 4)
        << c.name << ": in its colour";
    EXPECT_TRUE(result.cursorVisible) << c.name;
    EXPECT_EQ(result.scrollBottom, 0) << c.name;
  }
}

TEST(JobControl, AStopInsideACharacterIsCarriedOutBehindIt) {
  // The stop comes in the middle of the second of four three-byte characters; the shell's
  // line follows the fourth, and the rest of the refusal line begins the next line.
  const auto result =
      RunStoppedAtWrite("10/2", "NNNNNNN \xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac");
  ASSERT_FALSE(result.timedOut);
  ExpectPutBackWhole(result.bytes, "inside a character");
  EXPECT_EQ(
      result.Line(4),
      "Today is not in specified range. Event  \xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"
      "stopped-148")
      << result.Text();
  EXPECT_EQ(result.Line(5), " will not be ran.") << result.Text();
  EXPECT_EQ(result.Line(7), e2e::kNotice[0]) << result.Text();
  EXPECT_EQ(result.Line(22), "ended-0") << result.Text();
}

TEST(JobControl, AStopDuringALongWriteTheKernelCutsIsCarriedOutBehindIt) {
  // A command of 300 KB of three-byte characters is one piece of the refusal line, far longer
  // than the terminal takes at once; without output processing the kernel cuts its write
  // anywhere. The stop comes once the terminal shows some of it, while the rest is being
  // written.
  std::string tail;
  while (tail.size() < 100000) tail += "\xe2\x82\xac";
  TerminalRun run = e2e::InJobControlShell(std::string("stty -opost; '") + QUELB_BINARY +
                                           "' NNNNNNN \"$TAIL\" \"$TAIL\" \"$TAIL\"; s=$?; stty "
                                           "opost; echo stopped-$s; fg >/dev/null; echo ended-$?");
  run.env = {"TAIL=" + tail};
  run.timeoutMs = 20000;
  run.actions = {{.waitFor = "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac",
                  .signal = SIGTSTP,
                  .toForeground = true}};
  const auto result = RunOnTerminal(run);
  ASSERT_FALSE(result.timedOut);
  ExpectPutBackWhole(result.bytes, "a long write");
  EXPECT_NE(result.bytes.find("stopped-148"), std::string::npos);
  const std::string text = result.Text();
  EXPECT_NE(text.find(kNoticeEnd + std::string("\nended-0")), std::string::npos) << text;
  EXPECT_TRUE(result.cursorVisible);
  EXPECT_EQ(result.scrollBottom, 0);
}

TEST(JobControl, AfterAStopTheRunGoesOnBelowWhatTheShellScrolled) {
  // A 12-line screen: the notice scrolls the text area, and while the program is stopped at
  // one of its lines the shell's three lines scroll the whole screen. The rest of the run
  // goes on below them and overwrites none of them.
  for (int stopAt = 13; stopAt <= 27; ++stopAt) {
    const std::string name = "stopped before write " + std::to_string(stopAt);
    const auto result = RunStoppedAtWrite(std::to_string(stopAt), "NNNNNNN echo x", 12, 2);
    ASSERT_FALSE(result.timedOut) << name;
    std::vector<std::string> lines = RefusalLines();
    lines.insert(lines.begin() + (stopAt - 7), {"stopped-148", "shell-1", "shell-2"});
    lines.emplace_back("ended-0");
    ExpectScreen(result, lines, 12, name);
    EXPECT_TRUE(result.cursorVisible) << name;
    EXPECT_EQ(result.scrollBottom, 0) << name;
  }
}

TEST(JobControl, ATerminalThatCannotSaveItsCursorShowsWhatXtermShows) {
  // eterm (Emacs' terminal) and tvi970 set a scroll region, which homes the cursor, but cannot
  // save the cursor around it: the cursor is placed again where the program knows it stands,
  // after the region is set for the text area, reset for the command, or reset at a stop.
  struct Case {
    const char* name;
    const char* tail;
    const char* stopAt;  // none: the run is not stopped
  };
  const Case cases[] = {
      {"a command's output", "MON 'echo hello; echo world'", nullptr},
      {"a stop at a notice line", "NNNNNNN echo x", "14"},
      {"a stop after a command", "MON 'echo hello'", "12"},
  };
  for (const char* term : {"eterm", "tvi970"}) {
    for (const Case& c : cases) {
      const std::string name = std::string(term) + ", " + c.name;
      const auto run = [&c](const std::string& runTerm) {
        if (c.stopAt != nullptr) return RunStoppedAtWrite(c.stopAt, c.tail, 25, 2, runTerm);
        TerminalRun direct =
            e2e::InJobControlShell(std::string("'") + QUELB_BINARY + "' " + c.tail);
        direct.term = runTerm;
        return RunOnTerminal(direct);
      };
      const TerminalResult xterm = run("xterm-256color");
      const TerminalResult result = run(term);
      ASSERT_FALSE(result.timedOut) << name;
      EXPECT_NE(xterm.Text().find(kNoticeEnd), std::string::npos) << name << "\n" << xterm.Text();
      EXPECT_EQ(result.Text(), xterm.Text()) << name;
      EXPECT_EQ(result.cursorRow, xterm.cursorRow) << name;
      EXPECT_EQ(result.scrollBottom, 0) << name;
    }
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
    // Put back, then taken back as after a continue: the cursor asked for, the region and
    // the hidden cursor set again.
    const std::string afterPrompt = Between(result.bytes, "return to system", "\r\n");
    const size_t putBack = afterPrompt.find("\033[?25h\033(B\033[m");
    const size_t asked = afterPrompt.find("\033[6n\033[c", putBack);
    const size_t setUp = afterPrompt.find("\0337\033[1;24r\0338\033[?25l", asked);
    EXPECT_NE(putBack, std::string::npos) << signal << ": " << afterPrompt;
    EXPECT_NE(asked, std::string::npos) << signal << ": " << afterPrompt;
    EXPECT_NE(setUp, std::string::npos) << signal << ": " << afterPrompt;
    EXPECT_EQ(result.actionsDone, 2) << signal;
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
  EXPECT_NE(result.bytes.find("stopped-148"), std::string::npos);
  const std::string text = result.Text();
  EXPECT_NE(text.find(kNoticeEnd + std::string("\nended-0")), std::string::npos) << text;
  EXPECT_EQ(Between(result.bytes, "\033[mchild", "stopped-"), "\033[mchild\r\n");
  EXPECT_EQ(result.scrollBottom, 0);
  EXPECT_TRUE(result.cursorVisible);
}

TEST(JobControl, StartedInTheBackgroundUnderTostopTheRunStopsAtItsFirstWrite) {
  // Under stty tostop a write from the background raises SIGTTOU: the program stops there,
  // as the shell expects of a job, until fg brings it to the foreground, where it runs to its
  // end. The shell waits up to five seconds for the stop, told by the job's process state.
  TerminalRun run = e2e::InJobControlShell(
      std::string("stty tostop; '") + QUELB_BINARY +
      "' TUE x & job=$!; state() { sed 's/.*) //' /proc/$job/stat | cut -c1; }; i=0; "
      "while [ $i -lt 50 ] && [ \"$(state)\" != T ]; do sleep 0.1; i=$((i+1)); done; "
      "echo state-$(state); fg >/dev/null; echo ended-$?; stty -tostop");
  run.timeoutMs = 15000;
  const auto result = RunOnTerminal(run);
  ASSERT_FALSE(result.timedOut) << result.Text();
  const std::string text = result.Text();
  // The screen is cleared once the program runs in the foreground: the shell's line is in
  // the bytes.
  EXPECT_NE(result.bytes.find("state-T"), std::string::npos) << "stopped in the background\n"
                                                             << result.bytes;
  EXPECT_NE(text.find("Today is not TUE. Event x will not be ran."), std::string::npos) << text;
  EXPECT_NE(text.find(kNoticeEnd + std::string("\nended-0")), std::string::npos) << text;
  EXPECT_TRUE(result.echoOn);
  EXPECT_TRUE(result.cursorVisible);
  EXPECT_EQ(result.scrollBottom, 0);
}

TEST(KeyPrompt, AHangUpEndsTheWaitAlsoAfterAContinue) {
  // The terminal goes away while the prompt waits, its hang-up ignored as under nohup: the
  // wait ends, whether or not a continue made the console take the terminal back first, and
  // also while it does.
  struct Case {
    const char* name;
    std::vector<harness::Action> before;
  };
  const Case cases[] = {
      {"a hang-up", {}},
      {"a continue, then a hang-up", {{.signal = SIGCONT}, {.delayMs = 300}}},
      {"a hang-up as the terminal is taken back after a continue", {{.signal = SIGCONT}}},
      // Started by the harness, the program leads a process group that no shell of its session
      // controls: the stop is dropped, but the program puts the terminal back and takes it
      // back as after a continue.
      {"a stop not carried out, then a hang-up", {{.signal = SIGTSTP}, {.delayMs = 300}}},
  };
  for (const Case& c : cases) {
    TerminalRun run;
    run.binary = QUELB_ERROR_PATH_BINARY;
    run.args = {"5"};
    run.ignoredSignals = {SIGHUP};
    run.timeoutMs = 5000;
    run.actions = {{.waitFor = "Hit any key", .delayMs = 300}};
    run.actions.insert(run.actions.end(), c.before.begin(), c.before.end());
    run.actions.push_back({.hangUp = true});
    const auto result = RunOnTerminal(run);
    ASSERT_FALSE(result.timedOut) << c.name;
    EXPECT_EQ(result.actionsDone, static_cast<int>(run.actions.size())) << c.name;
    EXPECT_EQ(result.exitCode, 5) << c.name;
  }
}

TEST(KeyPrompt, AKeyTypedDuringThePauseIsThrownAway) {
  // The prompt pauses before it throws away what was typed: a key that comes 20 ms after the
  // prompt was drawn, as one typed while the program was still printing, does not answer it.
  // On a loaded machine the key can reach the terminal after the pause all the same, and then
  // rightly answers the prompt; so a run is tried again before the pause is judged too short.
  // A pause that is gone answers with the first key in every try.
  constexpr int kTries = 4;
  bool thrownAway = false;
  for (int attempt = 0; attempt < kTries && !thrownAway; ++attempt) {
    TerminalRun run;
    run.binary = QUELB_ERROR_PATH_BINARY;
    run.args = {"5"};
    run.timeoutMs = 5000;
    run.actions = {{.waitFor = "Hit any key", .delayMs = 20, .keys = "a"},
                   {.delayMs = 600, .keys = "b"}};
    const auto result = RunOnTerminal(run);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 5);
    thrownAway = result.actionsDone == 2;
  }
  EXPECT_TRUE(thrownAway) << "the first key ended the prompt in each of " << kTries << " tries";
}

TEST(KeyPrompt, OneKeyIsReadAndEveryByteAfterItStaysForTheShell) {
  // The shell reads what is left in the terminal's input once the program has ended.
  const std::string dir = e2e::TemporaryDirectory();
  // A Latin-1 locale of the test's own, where every byte is a character.
  const std::string localeDir = dir + "/locales";
  // localedef's status also counts warnings: the locale's files tell whether it was made.
  const std::string latin1Dir = localeDir + "/fr_FR.ISO-8859-1";
  const int made = std::system(("mkdir '" + localeDir + "' && localedef -i fr_FR -f ISO-8859-1 '" +
                                latin1Dir + "' >/dev/null 2>&1")
                                   .c_str());
  ASSERT_FALSE(e2e::ReadFile(latin1Dir + "/LC_CTYPE").empty())
      << "localedef (status " << made
      << ") and the locale sources: Debian packages libc-bin locales";
  const std::vector<std::string> latin1 = {"LOCPATH=" + localeDir, "LC_ALL=fr_FR.ISO-8859-1"};
  struct Case {
    const char* name;
    std::vector<std::string> keys;  // sent 200 ms apart
    std::string left;
    std::vector<std::string> env;
  };
  const Case cases[] = {
      {"a letter and a command typed ahead", {"xecho typed-ahead"}, "echo typed-ahead"},
      {"an arrow with a modifier", {"\033[1;5Aecho"}, "echo"},
      {"a function key", {"\033[15~ls"}, "ls"},
      {"an SS3 key", {"\033OPab"}, "ab"},
      {"a UTF-8 character", {"\xc3\xa9z"}, "z"},
      {"a three-byte character", {"\xe2\x82\xacz"}, "z"},
      {"a lead byte that no character follows",
       {"\xc3"
        "arest"},
       "arest"},
      {"a continuation byte alone", {"\xa9z"}, "z"},
      {"Alt and a letter", {"\033xyz"}, "yz"},
      {"Alt and a UTF-8 character", {"\033\xc3\xa9z"}, "z"},
      {"ESC alone, then a key", {"\033", "z"}, "z"},
      {"a Latin-1 letter in a Latin-1 locale", {"\xe9ls"}, "ls", latin1},
      {"Alt and a Latin-1 letter in a Latin-1 locale", {"\033\xe9ls"}, "ls", latin1},
  };
  for (const Case& c : cases) {
    TerminalRun run;
    run.binary = "/bin/sh";
    run.args = {"-c", std::string("'") + QUELB_ERROR_PATH_BINARY +
                          "' 5; echo status-$?; sleep 0.6; stty -icanon -echo min 0 time 3; "
                          "cat > left; stty icanon echo; echo fin''ished"};
    run.workdir = dir;
    run.env = c.env;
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

// The key prompt of a run in a shell that, once the program has ended, reads what is left in
// the terminal's input into the file `left` of the test's own directory.
class KeyLeft : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = e2e::TemporaryDirectory(); }
  void TearDown() override { e2e::RemoveDirectory(dir_); }

  // What the shell finds once `keys` are typed at the prompt, 200 ms apart.
  std::string LeftAfter(const std::vector<std::string>& keys, const std::vector<std::string>& env,
                        const std::string& name) {
    TerminalRun run;
    run.binary = "/bin/sh";
    run.args = {"-c", std::string("'") + QUELB_ERROR_PATH_BINARY +
                          "' 5; echo status-$?; sleep 0.6; stty -icanon -echo min 0 time 3; "
                          "cat > left; stty icanon echo; echo fin''ished"};
    run.workdir = dir_;
    run.env = env;
    run.timeoutMs = 6000;
    run.actions = {{.waitFor = "Hit any key", .delayMs = 300, .keys = keys[0]}};
    for (size_t i = 1; i < keys.size(); ++i)
      run.actions.push_back({.delayMs = 200, .keys = keys[i]});
    const auto result = RunOnTerminal(run);
    EXPECT_FALSE(result.timedOut) << name;
    const std::string text = result.Text();
    EXPECT_NE(text.find("status-5"), std::string::npos) << name << "\n" << text;
    EXPECT_NE(text.find("finished"), std::string::npos) << name << "\n" << text;
    EXPECT_TRUE(result.cursorVisible) << name;
    std::string left = e2e::ReadFile(dir_ + "/left");
    e2e::RemoveFile(dir_ + "/left");
    return left;
  }

  std::string dir_;
};

TEST_F(KeyLeft, AKeyOfAMultiByteCharacterSetIsReadWhole) {
  // Locales of the test's own, made by localedef into a directory that LOCPATH names; its
  // status also counts warnings (Shift_JIS is not ASCII compatible), the files tell.
  struct Locale {
    const char* name;
    const char* source;
    const char* charmap;
  };
  const Locale locales[] = {{"ja_JP.EUC-JP", "ja_JP", "EUC-JP"},
                            {"ja_JP.SHIFT_JIS", "ja_JP", "SHIFT_JIS"},
                            {"zh_TW.BIG5", "zh_TW", "BIG5"},
                            {"zh_CN.GB18030", "zh_CN", "GB18030"}};
  const std::string localeDir = dir_ + "/locales";
  std::string make = "mkdir '" + localeDir + "' && (";
  for (const Locale& locale : locales) {
    make += "localedef -i " + std::string(locale.source) + " -f " + locale.charmap + " '" +
            localeDir + "/" + locale.name + "' >/dev/null 2>&1 & ";
  }
  const int made = std::system((make + "wait)").c_str());
  for (const Locale& locale : locales) {
    ASSERT_FALSE(e2e::ReadFile(localeDir + "/" + locale.name + "/LC_CTYPE").empty())
        << locale.name << ": localedef (status " << made
        << ") and the locale sources: Debian packages libc-bin locales";
  }
  struct Case {
    const char* name;
    const char* locale;
    std::string keys;  // a key, then what the shell must find
  };
  const Case cases[] = {
      {"EUC-JP, two bytes", "ja_JP.EUC-JP", "\xa4\xa2ls"},
      {"EUC-JP, three bytes", "ja_JP.EUC-JP", "\x8f\xb0\xa1ls"},
      {"EUC-JP, a lead byte that no trail byte follows", "ja_JP.EUC-JP", "\xa4ls"},
      {"Shift_JIS, a trail byte that is a backslash in ASCII", "ja_JP.SHIFT_JIS", "\x83\x5cls"},
      {"Alt and a Shift_JIS character", "ja_JP.SHIFT_JIS", "\033\x83\x5cls"},
      {"BIG5, a trail byte that is a backslash in ASCII", "zh_TW.BIG5", "\xb3\x5cls"},
      {"GB18030, four bytes", "zh_CN.GB18030", "\x94\x39\xfc\x36ls"},
      {"GB18030, two bytes", "zh_CN.GB18030", "\xb0\xa1ls"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        LeftAfter({c.keys}, {"LOCPATH=" + localeDir, std::string("LC_ALL=") + c.locale}, c.name),
        "ls")
        << c.name;
  }
  // The console and the key ask the locale once between them: each newlocale is told.
  TerminalRun told;
  told.binary = QUELB_ERROR_PATH_BINARY;
  told.args = {"5"};
  told.env = {
      "LOCPATH=" + localeDir, "LC_ALL=ja_JP.EUC-JP",
      std::string("LD_PRELOAD=") + QUELB_FAKETIME_LIBRARY + ":" + QUELB_REPORT_NEWLOCALE_LIBRARY};
  told.timeoutMs = 5000;
  told.actions = {{.waitFor = "Hit any key", .delayMs = 300, .keys = "\xa4\xa2"}};
  const auto result = RunOnTerminal(told);
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_NE(result.bytes.find("newlocale ja_JP.EUC-JP"), std::string::npos) << result.bytes;
  EXPECT_EQ(result.bytes.find("newlocale"), result.bytes.rfind("newlocale")) << "once";
}

TEST_F(KeyLeft, AKeyThatAltSendsAsAnEscapeBeforeItIsOneKey) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;  // sent 200 ms apart
    std::string left;
  };
  const Case cases[] = {
      {"an arrow", {"\033\033[Aecho"}, "echo"},
      {"an arrow with a modifier", {"\033\033[1;5Bls"}, "ls"},
      {"an SS3 function key", {"\033\033OPab"}, "ab"},
      {"the Linux console's F1", {"\033\033[[Als"}, "ls"},
      {"ESC, then a letter", {"\033\033x"}, "x"},
      {"ESC alone, then a key", {"\033\033", "z"}, "z"},
  };
  for (const Case& c : cases) EXPECT_EQ(LeftAfter(c.keys, {}, c.name), c.left) << c.name;
}

TEST_F(KeyLeft, WhatIsGivenBackBehindAKeyKeepsItsOrder) {
  // A stray UTF-8 lead byte and a paste at once: the paste's first byte is read to tell that
  // the lead byte is a key of its own, and given back with the rest of the paste, in order and
  // as much of it as a terminal's input holds (4095 bytes; the kernel drops what it cannot
  // take back). The part the kernel holds back until the input has room comes in meanwhile.
  struct Case {
    const char* name;
    size_t size;
  };
  const Case cases[] = {{"3 KB", 3000}, {"6 KB", 6000}, {"20 KB", 20000}};
  for (const Case& c : cases) {
    std::string paste;
    for (int i = 0; paste.size() < c.size; ++i) paste += "paste-" + std::to_string(i) + " ";
    paste.resize(c.size);
    EXPECT_EQ(LeftAfter({"\xc3" + paste}, {}, c.name), paste.substr(0, 4095)) << c.name;
  }
}

TEST(KeyPrompt, TheKeyIsAskedForHoweverTheTerminalIsLent) {
  struct Case {
    const char* name;
    std::string binary;
    std::vector<std::string> args;
    bool stdinNonBlocking = false;
    int delayMs = 300;
  };
  const Case cases[] = {
      // setsid -w runs the program in a session of its own: fd 0 and fd 1 are still the
      // terminal, but no job control applies.
      {"no controlling terminal", "/usr/bin/setsid", {"-w", QUELB_ERROR_PATH_BINARY, "5"}},
      // The prompt must not end before the key comes.
      {"non-blocking", QUELB_ERROR_PATH_BINARY, {"5"}, true, 500},
  };
  for (const Case& c : cases) {
    TerminalRun run;
    run.binary = c.binary;
    run.args = c.args;
    run.stdinNonBlocking = c.stdinNonBlocking;
    run.timeoutMs = 4000;
    run.actions = {{.waitFor = "Hit any key", .delayMs = c.delayMs, .keys = "k"}};
    run.afterRun = ShellLines();
    const auto result = RunOnTerminal(run);
    ASSERT_FALSE(result.timedOut) << c.name;
    EXPECT_EQ(result.exitCode, 5) << c.name;
    EXPECT_EQ(result.actionsDone, 1) << c.name << ": no key prompt";
    ExpectLeftAsFound(result, 25, c.name);
  }
}

TEST(EndingSignal, OnATerminalThatTakesNoOutputItIsCarriedOutAtOnce) {
  // Output stopped (Ctrl-S typed by accident, a stalled link), then the signal: the program
  // ends by it without waiting for the terminal, whose mode it still puts back.
  struct Case {
    const char* name;
    std::string binary;
    std::vector<std::string> args;
    const char* shown;  // the terminal's output is stopped once it shows this
    int signal;
  };
  const Case cases[] = {
      {"SIGTERM at the key prompt", QUELB_ERROR_PATH_BINARY, {"5"}, "Hit any key", SIGTERM},
      {"SIGHUP at the key prompt", QUELB_ERROR_PATH_BINARY, {"5"}, "Hit any key", SIGHUP},
      {"SIGINT at the key prompt", QUELB_ERROR_PATH_BINARY, {"5"}, "Hit any key", SIGINT},
      {"SIGTERM while the command runs",
       QUELB_BINARY,
       {"MON", "echo child; sleep 1"},
       "child",
       SIGTERM},
      {"SIGHUP while the command runs",
       QUELB_BINARY,
       {"MON", "echo child; sleep 1"},
       "child",
       SIGHUP},
  };
  for (const Case& c : cases) {
    TerminalRun run;
    run.binary = c.binary;
    run.args = c.args;
    run.timeoutMs = 4000;
    run.actions = {{.waitFor = c.shown, .delayMs = 200, .stopOutput = true},
                   {.delayMs = 100, .signal = c.signal}};
    const auto result = RunOnTerminal(run);
    EXPECT_FALSE(result.timedOut) << c.name;
    EXPECT_EQ(result.actionsDone, 2) << c.name;
    EXPECT_EQ(result.termSignal, c.signal) << c.name;
    EXPECT_TRUE(result.echoOn) << c.name;
    EXPECT_TRUE(result.canonicalOn) << c.name;
  }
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
