// quelb.exe under wine on wine's console, inside the pseudo-terminal harness: for the same
// command tail on the same faked date and a terminal of the same size, the screen it leaves
// is the Linux program's, text and colours, cursor included; the text area scrolls alone
// under a bottom line a child left text on; a run-time error waits for its key, which Ctrl-C
// can be.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "wine_e2e.h"

namespace {

using harness::TerminalResult;
using harness::TerminalRun;

// What both programs get: the tail typed after the program's name, the terminal's size, the
// keys typed while it runs and environment changes.
struct Input {
  std::string tail;
  int rows = 25;
  int cols = 80;
  std::vector<harness::Action> actions;
  std::vector<std::string> env;
};

TerminalRun Common(const Input& input) {
  TerminalRun run;
  run.rows = input.rows;
  run.cols = input.cols;
  run.actions = input.actions;
  run.env = input.env;
  return run;
}

// quelb.exe started with exactly "quelb.exe <tail>" as its command line; its interpreter is
// wine's cmd.exe.
TerminalResult RunWindows(const Input& input) {
  TerminalRun run = Common(input);
  run.binary = wine_e2e::Loader();
  run.args = {wine_e2e::kWindowsBuild + "/raw_launch.exe", QUELB_WINDOWS_BINARY};
  const std::vector<std::string> wine = wine_e2e::Environment();
  run.env.insert(run.env.end(), wine.begin(), wine.end());
  run.env.push_back("QUELB_COMMAND_LINE=quelb.exe " + input.tail);
  return wine_e2e::StartedOnce(run, harness::RunOnTerminal);
}

TerminalResult RunLinux(const Input& input) {
  TerminalRun run = Common(input);
  run.binary = QUELB_LINUX_BINARY;
  if (!input.tail.empty()) run.args = {input.tail};
  return harness::RunOnTerminal(run);
}

// Wine gives the console's default colours (light grey on black) as the terminal's own.
int Foreground(const harness::Cell& cell) { return cell.fg == -1 ? 7 : cell.fg; }
int Background(const harness::Cell& cell) { return cell.bg == -1 ? 0 : cell.bg; }

// The Windows screen against the Linux one: every line's text, the colours of every glyph,
// where the cursor was left and that it is shown.
void ExpectSameScreen(const TerminalResult& windows, const TerminalResult& linux, int rows,
                      int cols) {
  ASSERT_FALSE(windows.timedOut);
  EXPECT_EQ(windows.Text(), linux.Text());
  for (int row = 1; row <= rows; ++row) {
    for (int col = 1; col <= cols; ++col) {
      const harness::Cell& cell = windows.At(row, col);
      if (cell.text == " " || cell.text.empty()) continue;
      EXPECT_EQ(Foreground(cell), Foreground(linux.At(row, col))) << row << "," << col;
      EXPECT_EQ(Background(cell), 0) << row << "," << col;
      EXPECT_FALSE(cell.reverse) << row << "," << col;
    }
  }
  EXPECT_EQ(windows.cursorRow, linux.cursorRow);
  EXPECT_EQ(windows.cursorCol, linux.cursorCol);
  EXPECT_TRUE(windows.cursorVisible);
  EXPECT_EQ(windows.exitCode, linux.exitCode);
}

TEST(WindowsConsole, TheBannerAndTheNoticeInTheirColours) {
  const Input input = {"TUE backup"};
  const TerminalResult windows = RunWindows(input);
  ExpectSameScreen(windows, RunLinux(input), input.rows, input.cols);
  EXPECT_EQ(windows.Line(1), "Quelb version 1.4");
  EXPECT_EQ(windows.At(1, 1).fg, 15) << "white";
  EXPECT_EQ(windows.At(3, 1).fg, 2) << "green";
  EXPECT_EQ(windows.At(6, 1).fg, 1) << "red, the first line of the notice";
}

TEST(WindowsConsole, UnderNoColourTheConsolesOwnColoursServe) {
  const Input input = {"TUE backup", 25, 80, {}, {"NO_COLOR=1"}};
  const TerminalResult windows = RunWindows(input);
  ExpectSameScreen(windows, RunLinux(input), input.rows, input.cols);
  EXPECT_EQ(Foreground(windows.At(1, 1)), 7);
}

// A quiet run leaves the console as it found it: nothing cleared or drawn, a refusal shows
// nothing and a schedule that never runs its one line, as on a Linux terminal.
TEST(WindowsConsole, AQuietRunDrawsNothing) {
  for (const char* tail : {"-q TUE backup", "-q MON echo ran", "-q FIR x"}) {
    SCOPED_TRACE(tail);
    const Input input = {tail};
    const TerminalResult windows = RunWindows(input);
    const TerminalResult linux = RunLinux(input);
    ASSERT_FALSE(windows.timedOut);
    EXPECT_EQ(windows.Text(), linux.Text());
    EXPECT_EQ(windows.exitCode, linux.exitCode);
    EXPECT_TRUE(windows.cursorVisible);
  }
}

TEST(WindowsConsole, TextShowsAsOnLinux) {
  // UTF-8 text as itself, a control byte as its CP437 picture, a tab up to its stop.
  const Input input = {"TUE \xc3\xa9t\xc3\xa9 \xe2\x98\xba \x01\x7f\tend"};
  const TerminalResult windows = RunWindows(input);
  ExpectSameScreen(windows, RunLinux(input), input.rows, input.cols);
  const std::string shown =
      "\xc3\xa9t\xc3\xa9 \xe2\x98\xba \xe2\x98\xba\xe2\x8c\x82" + std::string(8, ' ') + "end";
  EXPECT_NE(windows.Line(4).find(shown), std::string::npos) << windows.Line(4);
}

TEST(WindowsConsole, ABellDrawsNothingWhateverTheOutputMode) {
  // With processed output off, a bell written to the console would stand in a cell; the
  // program leaves the mode as it found it.
  for (const char* mode : {"3", "2"}) {
    SCOPED_TRACE(std::string("output mode ") + mode);
    const Input input = {
        "TUE a\ab\a\ac",
        25,
        80,
        {},
        {std::string("QUELB_CONSOLE_OUTPUT_MODE=") + mode, "QUELB_CHECK_CONSOLE_MODES=1"}};
    const TerminalResult windows = RunWindows(input);
    ExpectSameScreen(windows, RunLinux(input), input.rows, input.cols);
    EXPECT_EQ(windows.Line(4), "Today is not TUE. Event abc will not be ran.");
  }
}

// The preview, its misuse lines and a quiet run's line reach the console in UTF-16: on a
// console whose code page is 437, as a console's is by default, text beyond ASCII shows as
// typed, and so does a path.
TEST(WindowsConsole, TheProgramsOwnLinesShowAsTypedWhateverTheCodePage) {
  struct Case {
    const char* name;
    std::string tail;
    std::string env;
    std::string line;
  };
  const Case cases[] = {
      {"the preview", "--next=1 MON caf\u00e9 \u65e5\u672c", "",
       "Day word \"MON\": on Mondays; command \"caf\u00e9 \u65e5\u672c\""},
      {"a misuse of the preview", "--next --from=\u00e9t\u00e9 MON x", "",
       "quelb: in \"--from=\u00e9t\u00e9\", --from takes a real date written YYYY-MM-DD, from "
       "0001-01-01 to 9999-12-31"},
      {"a quiet run", "-q MON x", "COMSPEC=C:\\Tools\\Jos\u00e9\\none.exe",
       "quelb: the interpreter \"C:\\Tools\\Jos\u00e9\\none.exe\" could not be started: the run "
       "stops with run-time error 5, Illegal function call"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input input = {c.tail, 25, 200, {}, {"QUELB_CONSOLE_CODE_PAGE=437"}};
    if (!c.env.empty()) input.env.push_back(c.env);
    const TerminalResult windows = RunWindows(input);
    ASSERT_FALSE(windows.timedOut);
    EXPECT_EQ(windows.Line(1), c.line) << windows.Text();
  }
}

TEST(WindowsConsole, TextWrapsAndScrollsAsOnLinuxOnAConsoleOfAnySize) {
  struct Case {
    const char* name;
    Input input;
  };
  const Case cases[] = {
      {"a refusal longer than the line", {"TUE " + std::string(70, 'c'), 25, 40}},
      {"a narrow console", {"TUE echo a long command that wraps", 12, 20}},
      {"a short console: the notice scrolls the text area", {"TUE x", 6, 80}},
      {"a text area of one line", {"TUE x", 2, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSameScreen(RunWindows(c.input), RunLinux(c.input), c.input.rows, c.input.cols);
  }
}

TEST(WindowsConsole, AChildsTextOnTheBottomLineStaysWhileTheTextAreaScrolls) {
  // The command leaves its cursor behind "BOTTOM" on the bottom line; the console takes the
  // display back there, and the notice scrolls the lines above it.
  const TerminalResult windows =
      RunWindows({"MON for /L %i in (1,1,12) do @echo line%i& <nul set /p=BOTTOM", 10, 80, {}});
  ASSERT_FALSE(windows.timedOut);
  EXPECT_EQ(windows.exitCode, 0);
  EXPECT_EQ(windows.Line(10), "BOTTOM");
  EXPECT_EQ(windows.Line(8), "   Line 2: 555-0144 at 28800 baud");
  EXPECT_EQ(windows.Line(9), "");
  EXPECT_EQ(windows.cursorRow, 9);
  EXPECT_EQ(windows.cursorCol, 1);
}

TEST(WindowsConsole, ARunTimeErrorWaitsForAKey) {
  const Input input = {
      "YNN", 25, 80, {{.waitFor = "Hit any key to return to system", .delayMs = 300, .keys = "q"}}};
  const TerminalResult windows = RunWindows(input);
  EXPECT_EQ(windows.actionsDone, 1) << "the program waited for the key";
  ExpectSameScreen(windows, RunLinux(input), input.rows, input.cols);
  EXPECT_EQ(windows.exitCode, 5);
}

TEST(WindowsConsole, AnInterpreterThatCannotStartIsReportedOnTheConsoleTakenBack) {
  // The console is taken back after the failed start as after a child: the report and the
  // prompt scroll the text area alone, as on Linux, with the cursor hidden while it waits.
  const Input input = {
      "MON x",
      8,
      80,
      {{.waitFor = "Hit any key to return to system", .delayMs = 300, .keys = "q"}},
      {"COMSPEC=C:\\nonexistent.exe", "SHELL=/nonexistent"}};
  const TerminalResult windows = RunWindows(input);
  ExpectSameScreen(windows, RunLinux(input), input.rows, input.cols);
  EXPECT_EQ(windows.exitCode, 5);
  const std::string prompt = windows.bytes.substr(0, windows.bytes.find("Hit any key"));
  ASSERT_NE(prompt.rfind("\033[?25l"), std::string::npos);
  EXPECT_GT(prompt.rfind("\033[?25l"), prompt.rfind("\033[?25h")) << "the cursor hidden again";
}

TEST(WindowsConsole, CtrlCAtTheKeyPromptIsTheKey) {
  // Wine gives Ctrl-C at the prompt as a control event, as Windows gives Ctrl-Break: the run
  // ends as after any key, on the same screen as on Linux, with the console's modes as they
  // were.
  const Input input = {
      "YNN",
      25,
      80,
      {{.waitFor = "Hit any key to return to system", .delayMs = 300, .keys = "\x03"}},
      {"QUELB_CHECK_CONSOLE_MODES=1"}};
  const TerminalResult windows = RunWindows(input);
  EXPECT_EQ(windows.actionsDone, 1) << "the program waited for the key";
  EXPECT_EQ(windows.Text().find("raw_launch:"), std::string::npos) << windows.Text();
  ExpectSameScreen(windows, RunLinux(input), input.rows, input.cols);
  EXPECT_EQ(windows.exitCode, 5);
}

}  // namespace
