// The program's frame, run for real: the banner, the closing notice, the console on a
// terminal and on a redirected stream, run-time errors with and without the key prompt, and
// terminals that are odd or absent.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "harness.h"

namespace {

using harness::RedirectedRun;
using harness::RunOnTerminal;
using harness::RunRedirected;
using harness::TerminalRun;

TEST(Frame, NormalRunOnAUsualTerminal) {
  TerminalRun run;
  run.args = {"TUE", "x"};  // 2027-02-15 is a Monday
  const auto result = RunOnTerminal(run);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.Text(), e2e::Lines({
                               "Quelb version 1.4",
                               "",
                               "This is Monday",
                               "Today is not TUE. Event x will not be ran.",
                           }) + "\n" +
                               e2e::NoticeLines() + std::string(25 - 20, '\n'));
  // Colours by line: banner white, the run's lines green, then the notice's four groups.
  const struct {
    int line;
    int colour;
  } colours[] = {{1, 15}, {3, 2},  {4, 2},  {6, 4},  {7, 4},   {8, 4},   {10, 6}, {11, 6},
                 {12, 6}, {14, 7}, {15, 7}, {16, 7}, {18, 15}, {19, 15}, {20, 15}};
  for (const auto& [line, colour] : colours) {
    EXPECT_EQ(e2e::PcColour(result.At(line, 1)), colour) << "line " << line;
    EXPECT_EQ(result.At(line, 1).bg, 0) << "line " << line;
  }
  EXPECT_EQ(result.Line(25), "");
  EXPECT_TRUE(result.cursorVisible);
  EXPECT_EQ(result.cursorRow, 21);
  EXPECT_EQ(result.cursorCol, 1);
  EXPECT_EQ(result.scrollTop, 1);
  EXPECT_EQ(result.scrollBottom, 0);
  // The shell's later output is not coloured: the last thing sent resets the attributes.
  EXPECT_TRUE(result.bytes.ends_with("\033(B\033[m"));
}

TEST(Frame, AttributesAreSentOnlyWhenTheyChange) {
  TerminalRun run;
  run.args = {"TUE", "x"};
  const auto result = RunOnTerminal(run);
  std::vector<std::string> attributes;
  const std::regex sgr("\033\\[[0-9;]*m");
  for (auto it = std::sregex_iterator(result.bytes.begin(), result.bytes.end(), sgr);
       it != std::sregex_iterator(); ++it) {
    attributes.push_back(it->str().substr(1));
  }
  // Grey on black for the clearing, then white, green, red, brown, grey, white, and the reset
  // at the end.
  const std::vector<std::string> expected = {"[m",   "[40m", "[37m", "[97m", "[32m",
                                             "[31m", "[33m", "[37m", "[97m", "[m"};
  EXPECT_EQ(attributes, expected);
  // The cursor is hidden before the first character is written.
  EXPECT_LT(result.bytes.find("\033[?25l"), result.bytes.find("Quelb"));
}

TEST(Frame, FortyColumnsWrapAsTheFitRulesSay) {
  TerminalRun run;
  run.cols = 40;
  run.rows = 30;
  run.args = {"TUE", "x"};
  const auto result = RunOnTerminal(run);
  EXPECT_EQ(result.exitCode, 0);
  // Each piece of the refusal line is fitted on its own: " will not be ran." does not fit
  // behind column 25 and starts the next line. Longer lines wrap at 40.
  EXPECT_EQ(result.Line(4), "Today is not TUE. Event x");
  EXPECT_EQ(result.Line(5), " will not be ran.");
  EXPECT_EQ(result.Line(6), "");
  EXPECT_EQ(result.Line(7), "QUELB is a product of Bramblecote Softwa");
  EXPECT_EQ(result.Line(8), "re. All rights reserved.");
  EXPECT_EQ(result.Line(22), "Call the Bramblecote bulletin-board syst");
  EXPECT_EQ(result.Line(23), "em:");
  EXPECT_EQ(result.Line(25), "   Line 2: 555-0144 at 28800 baud");
  EXPECT_EQ(result.Line(30), "");
  for (int line = 1; line <= 30; ++line) {
    EXPECT_LE(result.Line(line).size(), 40U) << "line " << line;
  }
}

TEST(Frame, RedirectedRunWritesExactBytes) {
  RedirectedRun run;
  run.args = {"TUE", "x"};
  const auto result = RunRedirected(run);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.bytes, e2e::Crlf({"Quelb version 1.4", "", "This is Monday",
                                     "Today is not TUE. Event x will not be ran.", ""}) +
                              e2e::NoticeBytes());
}

TEST(Frame, ScrollingLeavesTheBottomLineAlone) {
  // On 12 lines the run scrolls the text area; the bottom line keeps what it had, also on a
  // terminal without scroll regions.
  struct Case {
    const char* name;
    std::string term;
    std::vector<std::string> args;
    std::string bottom;
  };
  const Case cases[] = {
      {"a refusal", "xterm-256color", {"TUE", "x"}, ""},
      {"a child's bottom line",
       "xterm-256color",
       {"MON", R"(printf '\033[12;1Hbottom\033[5;1H')"},
       "bottom"},
      {"no scroll region", "ansi", {"MON", R"(printf '\033[12;1Hbottom\033[5;1H')"}, "bottom"},
  };
  for (const Case& c : cases) {
    TerminalRun run;
    run.rows = 12;
    run.term = c.term;
    run.args = c.args;
    const auto result = RunOnTerminal(run);
    EXPECT_EQ(result.exitCode, 0) << c.name;
    EXPECT_EQ(result.Line(12), c.bottom) << c.name;
    EXPECT_EQ(result.Line(10), "   Line 2: 555-0144 at 28800 baud") << c.name;
    EXPECT_EQ(result.Line(11), "") << c.name;
    EXPECT_EQ(result.cursorRow, 11) << c.name;
  }
}

TEST(RunTimeError, KeyPromptOnATerminal) {
  TerminalRun run;
  run.binary = QUELB_ERROR_PATH_BINARY;
  run.args = {"5"};
  run.actions = {{.waitFor = "Hit any key", .delayMs = 600, .keys = "\033[A"}};
  const auto result = RunOnTerminal(run);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_EQ(result.Line(1), "Quelb version 1.4");
  EXPECT_EQ(result.Line(2), "");
  EXPECT_EQ(result.Line(3), "");
  EXPECT_TRUE(e2e::IsReport(result.Line(4), "Illegal function call")) << result.Line(4);
  EXPECT_EQ(result.Line(5), "");
  EXPECT_EQ(result.Line(6), "Hit any key to return to system");
  EXPECT_EQ(result.cursorRow, 7);
  EXPECT_EQ(result.cursorCol, 1);
  EXPECT_TRUE(result.cursorVisible);
  EXPECT_TRUE(result.echoOn);
  EXPECT_TRUE(result.canonicalOn);
}

TEST(RunTimeError, AKeyOfSeveralBytesIsReadWhole) {
  // Nothing of an arrow key is left over for the shell that started the program.
  TerminalRun run;
  run.binary = "/bin/bash";
  run.args = {"-c", std::string("'") + QUELB_ERROR_PATH_BINARY +
                        "' 5; IFS= read -r -t 1 rest; printf 'rest=[%s]' \"$rest\""};
  run.actions = {{.waitFor = "Hit any key", .delayMs = 600, .keys = "\033[A"}};
  const auto result = RunOnTerminal(run);
  ASSERT_FALSE(result.timedOut);
  EXPECT_NE(result.Text().find("rest=[]"), std::string::npos) << result.Text();
}

TEST(RunTimeError, TheInterruptAndSuspendKeysAnswerThePromptToo) {
  for (const char* key : {"\x03", "\x1a", "\x1c", "\x13"}) {
    TerminalRun run;
    run.binary = QUELB_ERROR_PATH_BINARY;
    run.args = {"5"};
    run.timeoutMs = 5000;
    run.actions = {{.waitFor = "Hit any key", .delayMs = 600, .keys = key}};
    const auto result = RunOnTerminal(run);
    ASSERT_FALSE(result.timedOut) << static_cast<int>(key[0]);
    EXPECT_EQ(result.exitCode, 5) << static_cast<int>(key[0]);
    EXPECT_TRUE(result.echoOn);
    EXPECT_TRUE(result.canonicalOn);
  }
}

TEST(RunTimeError, AKeyTypedBeforeThePromptIsThrownAway) {
  TerminalRun run;
  run.binary = QUELB_ERROR_PATH_BINARY;
  run.args = {"5"};
  run.timeoutMs = 2500;
  run.actions = {{.keys = "x"}};  // typed at once, long before the prompt
  const auto result = RunOnTerminal(run);
  EXPECT_TRUE(result.timedOut) << "the early key answered the prompt";
  // The terminal itself may echo the early key; the prompt is there all the same.
  EXPECT_TRUE(result.Line(6).starts_with("Hit any key to return to system")) << result.Line(6);
}

// What a run of the error path leaves to look at: its ending, its report's line and all it
// showed or wrote.
struct ErrorEnding {
  bool timedOut = false;
  int exitCode = -1;
  std::string report;
  std::string all;
};

// On the terminal, with standard input from /dev/null.
ErrorEnding ShownWithoutInput(const std::string& number) {
  TerminalRun run;
  run.binary = QUELB_ERROR_PATH_BINARY;
  run.args = {number};
  run.stdinIsTerminal = false;
  const auto shown = RunOnTerminal(run);
  return {shown.timedOut, shown.exitCode, shown.Line(4), shown.Text()};
}

// Into a pipe, with standard input the terminal: the report is what stands between the banner
// and the last line end, or all the bytes when they are not framed so.
ErrorEnding WrittenFromTheTerminal(const std::string& number) {
  RedirectedRun run;
  run.binary = QUELB_ERROR_PATH_BINARY;
  run.args = {number};
  run.stdinIsTerminal = true;
  const auto written = RunRedirected(run);
  const std::string start = "Quelb version 1.4\r\n\r\n\r\n";
  std::string report = written.bytes;
  if (report.starts_with(start) && report.ends_with("\r\n")) {
    report = report.substr(start.size(), report.size() - start.size() - 2);
  }
  return {written.timedOut, written.exitCode, report, written.bytes};
}

TEST(RunTimeError, NoPromptWhenInputOrOutputIsRedirected) {
  struct Case {
    const char* name;
    ErrorEnding (*run)(const std::string& number);
    const char* number;
    const char* message;
  };
  const Case cases[] = {
      {"input from /dev/null", ShownWithoutInput, "13", "Type mismatch"},
      {"output into a pipe", WrittenFromTheTerminal, "99", "Unprintable error"},
  };
  for (const Case& c : cases) {
    const ErrorEnding ending = c.run(c.number);
    ASSERT_FALSE(ending.timedOut) << c.name;
    EXPECT_EQ(ending.exitCode, std::stoi(c.number)) << c.name;
    EXPECT_TRUE(e2e::IsReport(ending.report, c.message)) << c.name << ": " << ending.all;
    EXPECT_EQ(ending.all.find("Hit any key"), std::string::npos) << c.name;
  }
}

TEST(RunTimeError, InTheBackgroundThereIsNoPromptAndNoStop) {
  TerminalRun run = e2e::InJobControlShell(std::string("'") + QUELB_ERROR_PATH_BINARY +
                                           "' 5 & wait $!; echo waited-$?");
  run.timeoutMs = 5000;
  const auto result = RunOnTerminal(run);
  ASSERT_FALSE(result.timedOut);
  EXPECT_NE(result.Text().find("waited-5"), std::string::npos) << result.Text();
  EXPECT_EQ(result.Text().find("Hit any key"), std::string::npos);
  EXPECT_TRUE(result.cursorVisible);
  EXPECT_EQ(result.scrollBottom, 0);
}

TEST(RunTimeError, AColourOutsideTheRangeIsAnIllegalFunctionCall) {
  for (const char* colour : {"-1", "32", "300"}) {
    RedirectedRun run;
    run.binary = QUELB_ERROR_PATH_BINARY;
    run.args = {"colour", colour};
    const auto result = RunRedirected(run);
    EXPECT_EQ(result.exitCode, 5) << colour;
    EXPECT_NE(result.bytes.find("Illegal function call"), std::string::npos) << colour;
    EXPECT_EQ(result.bytes.find("coloured"), std::string::npos) << colour;
  }
}

TEST(Console, ATerminalThatGoesAwayIsNoInputOutputError) {
  // A terminal closed while the command runs, its hang-up ignored as under nohup, fails every
  // later write with EIO; only redirected output reports that as error 57, so the run ends
  // with the command's status on a drawn terminal and on one written like a stream alike.
  for (const char* term : {"xterm-256color", "dumb"}) {
    TerminalRun run;
    run.term = term;
    run.args = {"MON", "sleep 0.5; exit 3"};
    run.ignoredSignals = {SIGHUP};
    run.actions = {{.waitFor = "EXECUTING EVENT", .hangUp = true}};
    const auto result = RunOnTerminal(run);
    ASSERT_FALSE(result.timedOut) << term;
    EXPECT_EQ(result.actionsDone, 1) << term;
    EXPECT_EQ(result.exitCode, 3) << term;
  }
}

TEST(Console, BlinkingColoursBlink) {
  TerminalRun run;
  run.binary = QUELB_ERROR_PATH_BINARY;
  run.args = {"colour", "27"};  // light cyan, blinking
  const auto result = RunOnTerminal(run);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.Line(3), "coloured");
  EXPECT_TRUE(result.At(3, 1).blink);
  EXPECT_EQ(e2e::PcColour(result.At(3, 1)), 11);
}

TEST(Signals, ASignalTheCallerIgnoredStaysIgnored) {
  TerminalRun run;
  run.binary = "/bin/sh";
  run.args = {"-c", std::string("trap '' HUP; exec '") + QUELB_ERROR_PATH_BINARY + "' 5"};
  run.timeoutMs = 5000;
  run.actions = {{.waitFor = "Hit any key", .delayMs = 300, .signal = SIGHUP},
                 {.delayMs = 300, .keys = "x"}};
  const auto result = RunOnTerminal(run);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.termSignal, 0);
  EXPECT_EQ(result.exitCode, 5);
}

TEST(Signals, ASignalAtTheKeyPromptLeavesTheTerminalRestored) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    TerminalRun run;
    run.binary = QUELB_ERROR_PATH_BINARY;
    run.args = {"5"};
    run.actions = {{.waitFor = "Hit any key", .delayMs = 300, .signal = signal}};
    const auto result = RunOnTerminal(run);
    ASSERT_FALSE(result.timedOut) << signal;
    EXPECT_EQ(result.termSignal, signal);
    EXPECT_TRUE(result.echoOn) << signal;
    EXPECT_TRUE(result.canonicalOn) << signal;
    EXPECT_TRUE(result.cursorVisible) << signal;
    EXPECT_EQ(result.scrollBottom, 0) << signal;
  }
}

TEST(Signals, AFloodOfEndingSignalsAtTheKeyPromptStillLeavesTheTerminalRestored) {
  // Hundreds sent back to back: the copies that come while the first one's handler puts the
  // terminal back wait, and the program ends by the first.
  struct Case {
    const char* name;
    std::vector<int> signals;  // sent in turn
  };
  const Case cases[] = {
      {"one signal", {SIGTERM}},
      {"two signals in turn", {SIGINT, SIGTERM}},
  };
  for (const Case& c : cases) {
    TerminalRun run;
    run.binary = QUELB_ERROR_PATH_BINARY;
    run.args = {"5"};
    run.timeoutMs = 5000;
    run.actions = {{.waitFor = "Hit any key", .delayMs = 300, .signal = c.signals[0]}};
    for (int i = 1; i < 500; ++i)
      run.actions.push_back({.signal = c.signals[i % c.signals.size()]});
    const auto result = RunOnTerminal(run);
    ASSERT_FALSE(result.timedOut) << c.name;
    EXPECT_EQ(result.termSignal, c.signals[0]) << c.name;
    EXPECT_TRUE(result.echoOn) << c.name;
    EXPECT_TRUE(result.canonicalOn) << c.name;
    EXPECT_TRUE(result.cursorVisible) << c.name;
    EXPECT_EQ(result.scrollBottom, 0) << c.name;
  }
}

TEST(OddTerminals, EveryRunEndsCleanly) {
  struct Case {
    const char* name;
    std::string term;
    int rows;
    int cols;
    std::vector<std::string> env;
  };
  const Case cases[] = {
      {"unknown TERM", "no-such-terminal", 25, 80, {}}, {"TERM unset", "xterm", 25, 80, {"TERM"}},
      {"eight colours", "xterm", 25, 80, {}},           {"no scroll region", "ansi", 25, 80, {}},
      {"one column", "xterm-256color", 25, 1, {}},      {"one line", "xterm-256color", 1, 80, {}},
      {"two lines", "xterm-256color", 2, 80, {}},       {"one cell", "xterm-256color", 1, 1, {}},
  };
  for (const Case& c : cases) {
    TerminalRun run;
    run.term = c.term;
    run.rows = c.rows;
    run.cols = c.cols;
    run.env = c.env;
    run.args = {"TUE", "x"};
    const auto result = RunOnTerminal(run);
    ASSERT_FALSE(result.timedOut) << c.name;
    EXPECT_EQ(result.exitCode, 0) << c.name;
    EXPECT_TRUE(result.cursorVisible) << c.name;
    EXPECT_EQ(result.scrollBottom, 0) << c.name;
    if (c.rows > 2) {
      EXPECT_EQ(result.Line(c.rows), "") << c.name;
    }
  }
}

// The dynamic loader's record of every library a run opened (LD_DEBUG=files), kept in a
// directory of the run's own.
struct LoaderRecord {
  std::string dir = e2e::TemporaryDirectory();
  LoaderRecord() = default;
  LoaderRecord(const LoaderRecord&) = delete;
  LoaderRecord& operator=(const LoaderRecord&) = delete;
  ~LoaderRecord() { e2e::RemoveDirectory(dir); }

  [[nodiscard]] std::vector<std::string> Env() const {
    return {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + dir + "/ld"};
  }
  [[nodiscard]] std::string Text() const {
    std::string text;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      text += e2e::ReadFile(entry.path().string());
    }
    return text;
  }
};

// Without TERM there is no terminal to look up: the standard sequences draw the same screen as
// for a terminal that terminfo does not know. The program reads terminfo itself: no terminal
// library is loaded for either.
TEST(OddTerminals, WithoutTermTheStandardScreenIsDrawnWithoutTerminfo) {
  const LoaderRecord unsetRecord;
  const LoaderRecord unknownRecord;
  TerminalRun unset;
  unset.env = unsetRecord.Env();
  unset.env.emplace_back("TERM");
  TerminalRun unknown;
  unknown.term = "no-such-terminal";
  unknown.env = unknownRecord.Env();
  for (TerminalRun* run : {&unset, &unknown}) run->args = {"TUE", "x"};
  const auto withoutTerm = RunOnTerminal(unset);
  const auto unknownTerm = RunOnTerminal(unknown);
  ASSERT_FALSE(withoutTerm.timedOut);
  EXPECT_EQ(withoutTerm.exitCode, 0);
  EXPECT_EQ(withoutTerm.Text(), unknownTerm.Text());
  EXPECT_EQ(withoutTerm.bytes, unknownTerm.bytes);
  for (const LoaderRecord* record : {&unsetRecord, &unknownRecord}) {
    EXPECT_NE(record->Text().find("libc.so"), std::string::npos) << "the loader's record";
    EXPECT_EQ(record->Text().find("libtinfo"), std::string::npos);
    EXPECT_EQ(record->Text().find("libncurses"), std::string::npos);
  }
}

TEST(OddTerminals, WithoutAScrollRegionTheReportScrollsTheTextAreaOnly) {
  TerminalRun run;
  run.term = "ansi";
  run.rows = 5;
  run.stdinIsTerminal = false;
  run.args = {"YNN"};
  const auto result = RunOnTerminal(run);
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_EQ(result.Line(1), "This is Monday");
  EXPECT_EQ(result.Line(2), "");
  EXPECT_TRUE(e2e::IsReport(result.Line(3), "Illegal function call")) << result.Text();
  EXPECT_EQ(result.Line(5), "");
  EXPECT_EQ(result.cursorRow, 4);
}

TEST(OddTerminals, EightColourTerminalsShowBrightColoursBold) {
  TerminalRun run;
  run.term = "xterm";
  run.args = {"TUE", "x"};
  const auto result = RunOnTerminal(run);
  EXPECT_EQ(e2e::PcColour(result.At(1, 1)), 15);
  EXPECT_TRUE(result.At(1, 1).bold);
  EXPECT_FALSE(result.At(3, 1).bold);
  EXPECT_EQ(e2e::PcColour(result.At(3, 1)), 2);
}

TEST(OddTerminals, DumbTerminalGetsPlainBytes) {
  TerminalRun run;
  run.term = "dumb";
  run.args = {"TUE", "x"};
  const auto result = RunOnTerminal(run);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.bytes.find('\033'), std::string::npos);
  EXPECT_EQ(e2e::Normalised(result.bytes),
            e2e::Crlf({"Quelb version 1.4", "", "This is Monday",
                       "Today is not TUE. Event x will not be ran.", ""}) +
                e2e::NoticeBytes());
}

TEST(Console, ATextSendsNoControlSequenceToTheTerminal) {
  struct Case {
    const char* lang;
    const char* standIn;
  };
  for (const Case& c : {Case{"LANG=C.UTF-8", "\u2190"}, Case{"LANG=C", "?"}}) {
    TerminalRun run;
    run.env = {c.lang};
    run.args = {"TUE", "\x1b[7mREV"};
    const auto result = RunOnTerminal(run);
    EXPECT_EQ(result.Line(4),
              std::string("Today is not TUE. Event ") + c.standIn + "[7mREV will not be ran.")
        << c.lang;
    EXPECT_FALSE(result.At(4, 29).reverse) << c.lang;
  }
}

// The locale is looked up only for a text whose glyphs depend on it, a byte above 0x7F here:
// a run or a preview of plain text, redirected or drawn, never looks it up, even in a UTF-8
// locale.
TEST(Console, TheLocaleIsLookedUpOnlyForATextThatNeedsIt) {
  const std::vector<std::string> told = {std::string("LD_PRELOAD=") + QUELB_FAKETIME_LIBRARY + ":" +
                                         QUELB_REPORT_NEWLOCALE_LIBRARY};
  const std::string lookedUp = "newlocale C.UTF-8\n";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool looksUp;
  };
  const Case cases[] = {
      {"a refusal", {"TUE", "x"}, false},
      {"a refusal of a command with a byte above 0x7F", {"TUE", "caf\xc3\xa9"}, true},
      {"a preview", {"--next=1", "TUE", "x"}, false},
      {"a preview of a command with a byte above 0x7F", {"--next=1", "TUE", "caf\xc3\xa9"}, true},
  };
  for (const Case& c : cases) {
    RedirectedRun redirected;
    redirected.args = c.args;
    redirected.env = told;
    EXPECT_EQ(RunRedirected(redirected).errBytes, c.looksUp ? lookedUp : "") << c.name;

    TerminalRun drawn;
    drawn.args = c.args;
    drawn.env = told;
    const std::string bytes = RunOnTerminal(drawn).bytes;
    EXPECT_EQ(bytes.find("newlocale") != std::string::npos, c.looksUp) << c.name << ", drawn";
    EXPECT_EQ(bytes.find("newlocale"), bytes.rfind("newlocale")) << c.name << ", drawn: once";
  }
}

// A piece longer than the console's own buffer takes the general path, which on a terminal
// written like a stream (TERM=dumb) could ask the locale for stand-ins: a plain one needs none,
// and asks nothing; one with a byte above 0x7F asks once.
TEST(OddTerminals, ALongPlainPieceOnADumbTerminalAsksNoLocale) {
  const std::vector<std::string> told = {std::string("LD_PRELOAD=") + QUELB_FAKETIME_LIBRARY + ":" +
                                         QUELB_REPORT_NEWLOCALE_LIBRARY};
  struct Case {
    const char* name;
    std::string command;
    size_t lookUps;
  };
  const Case cases[] = {
      {"300 plain bytes", std::string(300, 'x'), 0},
      {"300 plain bytes and a byte above 0x7F", std::string(300, 'x') + "Ã©", 1},
  };
  for (const Case& c : cases) {
    TerminalRun run;
    run.term = "dumb";
    run.env = told;
    run.args = {"TUE", c.command};
    const auto result = RunOnTerminal(run);
    EXPECT_EQ(result.exitCode, 0) << c.name;
    std::string unwrapped = result.bytes;
    std::erase(unwrapped, '\r');
    std::erase(unwrapped, '\n');
    EXPECT_NE(unwrapped.find(c.command + " will not be ran."), std::string::npos) << c.name;
    size_t lookUps = 0;
    for (size_t at = result.bytes.find("newlocale"); at != std::string::npos;
         at = result.bytes.find("newlocale", at + 1)) {
      ++lookUps;
    }
    EXPECT_EQ(lookUps, c.lookUps) << c.name;
  }
}

TEST(OddTerminals, ADumbTerminalGetsNoRawControlByte) {
  TerminalRun run;
  run.term = "dumb";
  run.args = {"TUE", "\x1b[7mREV\x1b]0;title\a"};
  const auto result = RunOnTerminal(run);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.bytes.find('\x1b'), std::string::npos);
  EXPECT_NE(result.bytes.find("Event \u2190[7mREV\u2190]0;title\a will not be ran."),
            std::string::npos);
}

TEST(OddTerminals, NoColourSendsNoColour) {
  TerminalRun run;
  run.env = {"NO_COLOR=1"};
  run.args = {"TUE", "x"};
  const auto result = RunOnTerminal(run);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.Line(1), "Quelb version 1.4");
  EXPECT_EQ(result.At(1, 1).fg, -1);
  EXPECT_EQ(result.At(6, 1).fg, -1);
  EXPECT_FALSE(result.At(1, 1).bold);
  // Set but empty, it asks for nothing.
  run.env = {"NO_COLOR="};
  EXPECT_EQ(e2e::PcColour(RunOnTerminal(run).At(1, 1)), 15);
}

TEST(OddTerminals, ClosedStandardOutput) {
  RedirectedRun run;
  run.closeStdout = true;
  run.args = {"TUE", "x"};
  const auto result = RunRedirected(run);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0);
}

}  // namespace
