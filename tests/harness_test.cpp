// Self-tests of the end-to-end harness, with small shell scripts standing in for the program.
#include "harness.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace harness {
namespace {

// Runs `script` as `/bin/sh -c script` on the default 25 by 80 terminal, with the faked date and
// the 15 second timeout of Launch. The tests change single fields of the returned value before
// they pass it to RunOnTerminal.
TerminalRun OnTerminal(const std::string& script) {
  TerminalRun run;
  run.binary = "/bin/sh";
  run.args = {"-c", script};
  return run;
}

RedirectedRun Redirected(const std::string& script) {
  RedirectedRun run;
  run.binary = "/bin/sh";
  run.args = {"-c", script};
  return run;
}

// The real date in UTC, whatever the time zone of the test process. It compares with the output of
// `date +%F` in a run because the harness gives the program TZ=UTC.
std::string UtcToday() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  // "%F" gives ten characters for a four-digit year, such as 2027-02-15, so the text and its
  // terminating zero fit.
  char text[16];
  (void)std::strftime(text, sizeof text, "%F", &parts);
  return text;
}

TEST(HarnessScreen, CellsCarryGlyphsColoursAndAttributes) {
  // The backslashes are doubled so that the shell's printf, not the C++ compiler, turns \033 into
  // ESC and the three octal numbers into the UTF-8 bytes of one double-width glyph.
  const TerminalResult r =
      RunOnTerminal(OnTerminal("printf '\\033[31mR\\033[1;42mG\\033[0;4;5mU\\033[0;38;5;200mX"
                               "\\033[0;38;2;0;224;0mY\\033[0;38;2;1;2;3mZ\\033[0;7mV\\033[0m"
                               "\\344\\270\\255w'; exit 4"));
  // The status 4 can be neither the default -1 nor an ordinary success, so it shows that the
  // script ran to its end and that its own status came through.
  ASSERT_EQ(r.exitCode, 4) << r.bytes;
  // The right half of the wide glyph has empty text and adds nothing here, although it takes a
  // column: `w` follows the glyph directly in the line but stands in column 10.
  EXPECT_EQ(r.Line(1), "RGUXYZV\xe4\xb8\xadw");
  EXPECT_EQ(r.Line(2), "");

  struct Expected {
    int col;
    Cell cell;
  };
  const Expected cases[] = {
      {1, {.text = "R", .fg = 1}},
      {2, {.text = "G", .fg = 1, .bg = 2, .bold = true}},  // SGR adds to the pen in force
      {3, {.text = "U", .blink = true, .underline = true}},
      {4, {.text = "X", .fg = 200}},
      {5, {.text = "Y", .fg = 2}},  // a direct colour equal to palette entry 2
      {6, {.text = "Z", .fg = kDirectColour}},
      {7, {.text = "V", .reverse = true}},
      {8, {.text = "\xe4\xb8\xad"}},
      {9, {.text = ""}},  // the right half of the wide glyph
      {10, {.text = "w"}},
      {11, {.text = " "}},
  };
  for (const auto& [col, expected] : cases) {
    SCOPED_TRACE("column " + std::to_string(col));
    const Cell& cell = r.At(1, col);
    EXPECT_EQ(cell.text, expected.text);
    EXPECT_EQ(cell.fg, expected.fg);
    EXPECT_EQ(cell.bg, expected.bg);
    EXPECT_EQ(cell.bold, expected.bold);
    EXPECT_EQ(cell.blink, expected.blink);
    EXPECT_EQ(cell.underline, expected.underline);
    EXPECT_EQ(cell.reverse, expected.reverse);
  }
  // One past the edge in each direction: the screen has 80 columns and 25 rows, and both accessors
  // count from 1.
  EXPECT_THROW(r.At(1, 81), std::out_of_range);
  EXPECT_THROW(r.Line(26), std::out_of_range);
}

TEST(HarnessScreen, CursorPositionAndVisibilityAtTheEnd) {
  struct Case {
    const char* script;
    int row, col;
    bool visible;
  };
  // In the first case the x is written in column 10 and moves the cursor on to 11. The second
  // hides the cursor and shows it again, so the last sequence has to win.
  const Case cases[] = {
      {"printf '\\033[5;10Hx\\033[?25l'", 5, 11, false},
      {R"(printf '\033[?25l\033[2;3H\033[?25h')", 2, 3, true},
      {"printf 'ab\\ncd'", 2, 3, true},  // the terminal turns \n into CR LF
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const TerminalResult r = RunOnTerminal(OnTerminal(c.script));
    EXPECT_EQ(r.cursorRow, c.row);
    EXPECT_EQ(r.cursorCol, c.col);
    EXPECT_EQ(r.cursorVisible, c.visible);
  }
}

TEST(HarnessScreen, AlternateScreenIsKeptApart) {
  struct Case {
    const char* script;
    const char* firstLine;
  };
  // Entering the alternate screen does not home the cursor, hence the \033[H before "alt". In the
  // second case "main" must come back untouched once the alternate screen is left.
  const Case cases[] = {
      {R"(printf 'main\033[?1049h\033[Halt')", "alt"},
      {R"(printf 'main\033[?1049h\033[Halt\033[?1049l')", "main"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(RunOnTerminal(OnTerminal(c.script)).Line(1), c.firstLine);
  }
}

TEST(HarnessScreen, ScrollRegionInForceAtTheEnd) {
  struct Case {
    const char* sequences;
    int top, bottom;
  };
  // A bottom of 0 means the last line, so on 25 rows the explicit 1;25 and the clamped 2;30 are
  // both expected as 0, just like a region whose bottom was left out.
  const Case cases[] = {
      {"", 1, 0},
      {"\\033[3;20r", 3, 20},
      {"\\033[3;20r\\033[r", 1, 0},
      {"\\033[1;25r", 1, 0},
      {"\\033[5r", 5, 0},
      {"\\033[2;30r", 2, 0},             // the bottom is clamped to the screen
      {"\\033[3;20r\\033[9;4r", 3, 20},  // an empty region is ignored
      {"\\033[3;20r\\033[?5r", 3, 20},   // a private sequence is no region
      {"\\033[3;20r\\033[!p", 1, 0},     // soft reset
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequences);
    // The sequences become printf's format string, which is what turns their \033 into ESC; a
    // percent sign in a new case would have to be doubled.
    const TerminalResult r = RunOnTerminal(OnTerminal(std::string("printf '") + c.sequences + "'"));
    EXPECT_EQ(r.scrollTop, c.top);
    EXPECT_EQ(r.scrollBottom, c.bottom);
  }
}

TEST(HarnessScreen, LongOutputIsDrainedToTheLastLine) {
  const TerminalResult r = RunOnTerminal(OnTerminal("seq 1 5000"));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.Line(1), "4977");
  EXPECT_EQ(r.Line(24), "5000");
  EXPECT_EQ(r.Line(25), "");
  EXPECT_NE(r.bytes.find("4999\r\n5000\r\n"), std::string::npos);
}

TEST(HarnessTerminal, CursorReportReachesTheProgramOnlyWhenAnswered) {
  // Raw mode, then up to a second of waiting for the six bytes of ESC [ 3 ; 7 R.
  const std::string script =
      "stty -echo -icanon min 0 time 10; printf '\\033[3;7H\\033[6n';"
      " r=$(dd bs=1 count=6 2>/dev/null | tr '\\033' E); printf '\\033[Hreply=%s.' \"$r\"";
  for (const bool answer : {true, false}) {
    SCOPED_TRACE(answer ? "answered" : "unanswered");
    TerminalRun run = OnTerminal(script);
    run.answerQueries = answer;
    const TerminalResult r = RunOnTerminal(run);
    EXPECT_EQ(r.Line(1), answer ? "reply=E[3;7R." : "reply=.");
    // The script never restores the modes it set with stty, so these flags must be read from the
    // terminal as the program left it.
    EXPECT_FALSE(r.echoOn);
    EXPECT_FALSE(r.canonicalOn);
  }
}

TEST(HarnessTerminal, StandardStreamsAndControllingTerminal) {
  // /dev/tty can be opened only by a process with a controlling terminal, so `t` tells that apart
  // from what the descriptors are. The braces let 2>/dev/null also swallow the shell's own message
  // when the redirection fails.
  const std::string script =
      "[ -t 0 ] && i=tty || i=none; [ -t 1 ] && o=tty || o=pipe;"
      " { true >/dev/tty; } 2>/dev/null && t=yes || t=no; echo \"in=$i out=$o ctty=$t $TERM\"";
  struct Case {
    bool onTerminal;
    bool stdinIsTerminal;
    const char* expected;
  };
  const Case cases[] = {
      {true, true, "in=tty out=tty ctty=yes vt220"},
      {true, false, "in=none out=tty ctty=yes vt220"},
      {false, true, "in=tty out=pipe ctty=yes xterm-256color"},
      {false, false, "in=none out=pipe ctty=no xterm-256color"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    if (c.onTerminal) {
      TerminalRun run = OnTerminal(script);
      run.stdinIsTerminal = c.stdinIsTerminal;
      // A value other than the default, so that the $TERM in the output proves that the field
      // reaches the program.
      run.term = "vt220";
      const TerminalResult r = RunOnTerminal(run);
      EXPECT_EQ(r.Line(1), c.expected);
      EXPECT_TRUE(r.echoOn);
      EXPECT_TRUE(r.canonicalOn);
    } else {
      RedirectedRun run = Redirected(script);
      run.stdinIsTerminal = c.stdinIsTerminal;
      EXPECT_EQ(RunRedirected(run).bytes, std::string(c.expected) + "\n");
    }
  }
}

TEST(HarnessActions, KeysGoOutOnlyAfterTheTextAppearsAndTheDelay) {
  // Whatever arrives before "ready" is shown is read as `early`; the rest, and how long it took
  // to come after "ready", is printed afterwards.
  TerminalRun run = OnTerminal(
      "stty -echo -icanon min 0 time 0; sleep 0.5; early=$(dd bs=64 count=1 2>/dev/null);"
      " echo \"early=[$early]\"; t0=$(date +%s%N); echo ready; stty min 1;"
      " late=$(dd bs=1 count=3 2>/dev/null); t1=$(date +%s%N);"
      " echo \"late=[$late]\"; [ $(( (t1 - t0) / 1000000 )) -ge 300 ] && echo waited");
  // The two timestamps come from separate `date` processes. On a faked date each would start at
  // noon, and their difference would be near zero however long the wait was.
  run.date.clear();
  run.actions = {{"ready", 300, "abc", 0}};
  const TerminalResult r = RunOnTerminal(run);
  EXPECT_EQ(r.actionsDone, 1);
  EXPECT_EQ(r.Line(1), "early=[]");
  EXPECT_EQ(r.Line(2), "ready");
  EXPECT_EQ(r.Line(3), "late=[abc]");
  EXPECT_EQ(r.Line(4), "waited");
}

TEST(HarnessActions, RedirectedRunWaitsForTheBytesAndTypesOnItsTerminal) {
  RedirectedRun run = Redirected("echo ask; read x; echo \"got $x\"");
  run.stdinIsTerminal = true;
  // The terminal's input side turns \r into the line end that `read` waits for. The echo of
  // "hello" goes to that terminal, not into the pipe, so it is absent from the expected bytes.
  run.actions = {{"ask", 0, "hello\r", 0}};
  const RedirectedResult r = RunRedirected(run);
  EXPECT_EQ(r.actionsDone, 1);
  EXPECT_EQ(r.bytes, "ask\ngot hello\n");
}

TEST(HarnessActions, LineEditingErasesWholeUtf8Characters) {
  TerminalRun run = OnTerminal("printf 'name? '; read x; echo \"[$x]\"");
  // The erase key must remove both bytes of the é. If the terminal erased single bytes, \xc3 would
  // be left in front of the x.
  run.actions = {{"name?", 0, "\xc3\xa9\x7fx\r", 0}};  // é, erase, x, Enter
  const TerminalResult r = RunOnTerminal(run);
  EXPECT_EQ(r.Line(2), "[x]");
}

TEST(HarnessActions, ActionsStillPendingWhenTheProgramEndsAreDropped) {
  TerminalRun run = OnTerminal("sleep 0.2; echo done");
  // The first action waits for nothing and is carried out at once; the second can never match. The
  // run must end with the program, well before the 15 second timeout, and count only the first.
  run.actions = {{"", 0, "", 0}, {"never shown", 0, "x", 0}};
  const auto start = std::chrono::steady_clock::now();
  const TerminalResult r = RunOnTerminal(run);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(r.actionsDone, 1);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(r.timedOut);
}

TEST(HarnessActions, AStoppedTerminalTakesNoMoreOutput) {
  // The pause gives the harness time to see "before" and stop the output before the second echo
  // tries to write.
  TerminalRun run = OnTerminal("echo before; sleep 0.3; echo after");
  run.actions = {{.waitFor = "before", .stopOutput = true}};
  run.timeoutMs = 1500;
  const TerminalResult r = RunOnTerminal(run);
  EXPECT_TRUE(r.timedOut) << "the second write waits";
  EXPECT_EQ(r.Line(1), "before");
  EXPECT_EQ(r.Text().find("after"), std::string::npos) << r.Text();
}

TEST(HarnessActions, SignalsReachTheProgram) {
  struct Case {
    const char* name;
    const char* script;
    Action action;
    int exitCode;
    int termSignal;
    const char* shown;
  };
  // "armed" is printed before the loop, and in the trapped script after the trap is set, so no
  // signal can arrive too early. The sleeps are short because the shell runs a trap only once its
  // foreground command has ended.
  const char* loop = "echo armed; while :; do sleep 0.05; done";
  const Case cases[] = {
      {"trapped",
       "trap 'echo caught; exit 3' TERM; echo armed; while :; do sleep 0.05; done",
       {"armed", 0, "", SIGTERM},
       3,
       0,
       "caught"},
      {"untrapped", loop, {"armed", 0, "", SIGTERM}, -1, SIGTERM, "armed"},
      // ^C on the terminal reaches its foreground process group
      {"interrupt key", loop, {"armed", 0, "\x03", 0}, -1, SIGINT, "armed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalRun run = OnTerminal(c.script);
    run.actions = {c.action};
    run.timeoutMs = 5000;
    const TerminalResult r = RunOnTerminal(run);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.termSignal, c.termSignal);
    EXPECT_NE(r.Text().find(c.shown), std::string::npos) << r.Text();
  }
}

TEST(HarnessActions, RunsEndInTimeWhateverTheProgramDoes) {
  struct Case {
    const char* script;
    bool timedOut;
    int exitCode;
    int termSignal;
    const char* firstLine;
  };
  // The first two cases must be killed at the 500 ms timeout, even while output keeps coming. In
  // the third the run has to end when the program exits, not when the terminal is closed: the
  // left-over sleep holds it for 5 seconds, beyond the 3 allowed below.
  const Case cases[] = {
      {"echo started; sleep 30", true, -1, SIGKILL, "started"},
      {"yes", true, -1, SIGKILL, "y"},  // never stops writing
      // a process left behind keeps the terminal open after the program has exited
      {"sleep 5 & echo bye", false, 0, 0, "bye"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    TerminalRun run = OnTerminal(c.script);
    run.timeoutMs = 500;
    run.date.clear();
    const auto start = std::chrono::steady_clock::now();
    const TerminalResult r = RunOnTerminal(run);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(r.timedOut, c.timedOut);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.termSignal, c.termSignal);
    EXPECT_EQ(r.Line(1), c.firstLine);
  }
}

TEST(HarnessClock, TheFakedDateIsTodayAndTheClockRuns) {
  // Each process starts at noon of the faked date; within one the clock runs on.
  for (const char* date : {"2027-02-15", "2031-12-31"}) {
    SCOPED_TRACE(date);
    // `date` checks the day and the hour in one process; perl takes both of its times within
    // another, since a comparison across processes would start again from noon.
    RedirectedRun run =
        Redirected(R"(date '+%F %H'; perl -e '$a = time; sleep 1; print "ran ", time - $a, "\n"')");
    run.date = date;
    const RedirectedResult r = RunRedirected(run);
    EXPECT_EQ(r.exitCode, 0) << r.errBytes;
    // time() counts whole seconds, so a sleep slightly longer than one second can cross two
    // boundaries: from 0.9995 to 2.0005 it shows as 2.
    EXPECT_TRUE(r.bytes == std::string(date) + " 12\nran 1\n" ||
                r.bytes == std::string(date) + " 12\nran 2\n")
        << r.bytes;
  }
}

// Whether the file is there and was made at `since` or later: a file of the same name that
// another program left in /dev/shm before the run does not count.
bool MadeSince(const std::string& path, std::time_t since) {
  struct stat status {};
  // A missing file gives false. st_ctime is used because, unlike the modification time, a program
  // cannot set it to a value of its choice.
  return ::stat(path.c_str(), &status) == 0 && status.st_ctime >= since;
}

// The date-faking library's processes share the run's own pair, made for the run and removed
// after it: none makes one named after its pid, not a child, not a process replaced by exec.
TEST(HarnessClock, AFakedRunLeavesNothingInDevShm) {
  // FAKETIME_SHARED holds two names with a space between them, the semaphore's and the memory's;
  // `#* ` strips the first. The first pid is printed only if the memory exists during the run, the
  // second comes from a child, and the third from the shell that exec puts in place of the first,
  // under the same pid.
  const RedirectedRun run = Redirected(
      R"(echo "$FAKETIME_SHARED"; test -e "/dev/shm${FAKETIME_SHARED#* }" && echo "$$"
         sh -c 'echo $$'; exec sh -c 'echo $$')");
  // A second's margin, for a file system whose clock runs a little behind.
  const std::time_t start = std::time(nullptr) - 1;
  const RedirectedResult r = RunRedirected(run);
  ASSERT_EQ(r.exitCode, 0) << r.errBytes;
  std::istringstream lines(r.bytes);
  std::string semaphore;
  std::string memory;
  lines >> semaphore >> memory;
  // Both names begin with a slash. The semaphore's is dropped because its file name gets the
  // prefix "sem."; the memory's serves as the path separator in the next check.
  EXPECT_FALSE(std::filesystem::exists("/dev/shm/sem." + semaphore.substr(1))) << semaphore;
  EXPECT_FALSE(std::filesystem::exists("/dev/shm" + memory)) << memory;
  int processes = 0;
  for (std::string pid; lines >> pid; ++processes) {
    EXPECT_FALSE(MadeSince("/dev/shm/faketime_shm_" + pid, start)) << pid;
    EXPECT_FALSE(MadeSince("/dev/shm/sem.faketime_sem_" + pid, start)) << pid;
  }
  // Without this count the loop would pass on no pids at all. Two instead of three means that the
  // shared memory was not there while the script ran.
  EXPECT_EQ(processes, 3) << r.bytes;
}

TEST(HarnessClock, AnEmptyDateLeavesTheRealClock) {
  RedirectedRun run = Redirected("date +%F");
  run.date.clear();
  // The date is taken on both sides of the run, since midnight may pass in between; either one is
  // then right.
  const std::string before = UtcToday();
  const RedirectedResult r = RunRedirected(run);
  const std::string after = UtcToday();
  EXPECT_TRUE(r.bytes == before + "\n" || r.bytes == after + "\n") << r.bytes;
}

TEST(HarnessRedirected, BytesAreKeptExactly) {
  const RedirectedResult r =
      RunRedirected(Redirected(R"(printf 'a\r\nb\n\000c'; printf 'oops\r\n' >&2; exit 5)"));
  // The length is given because the text contains a zero byte, at which a plain C string would end
  // after five bytes.
  EXPECT_EQ(r.bytes, std::string("a\r\nb\n\0c", 7));
  EXPECT_EQ(r.errBytes, "oops\r\n");
  EXPECT_EQ(r.exitCode, 5);
  EXPECT_EQ(r.termSignal, 0);

  // These lines come to 588,895 bytes, more than a pipe holds by default on Linux, so the harness
  // has to read while the program is still writing.
  std::string expected;
  for (int i = 1; i <= 100000; ++i) {
    expected += std::to_string(i) + "\n";
  }
  EXPECT_EQ(RunRedirected(Redirected("seq 1 100000")).bytes, expected);
}

TEST(HarnessRedirected, WritesToAClosedStandardOutputFail) {
  struct Case {
    bool closed;
    const char* date;
  };
  // A closed standard output is tried with and without a faked date because the harness sets up fd
  // 1 differently for each. The open case shows that the same script succeeds otherwise.
  for (const Case c : {Case{true, "2027-02-15"}, Case{true, ""}, Case{false, "2027-02-15"}}) {
    SCOPED_TRACE(std::string(c.closed ? "closed" : "open") + " date=" + c.date);
    // /bin/echo is a process of its own whose exit status reports the failed write. The word
    // "failed" goes to standard error, the only stream still usable when fd 1 is closed.
    RedirectedRun run = Redirected("/bin/echo x 2>/dev/null || echo failed >&2");
    run.closeStdout = c.closed;
    run.date = c.date;
    const RedirectedResult r = RunRedirected(run);
    EXPECT_EQ(r.bytes, c.closed ? "" : "x\n");
    EXPECT_EQ(r.errBytes, c.closed ? "failed\n" : "");
  }
}

TEST(HarnessLaunch, EnvironmentIsTheBaseWithTheChanges) {
  // `${NAME-unset}` tells a removed variable from an empty one, and printf repeats its format for
  // each of the six values.
  const std::string script =
      "printf '%s|' \"${PATH-unset}\" \"${TERM-unset}\" \"${LANG-unset}\" \"${TZ-unset}\""
      " \"${SHELL-unset}\" \"${FOO-unset}\";"
      " case $ASAN_OPTIONS in *verify_asan_link_order=0*) echo asan;; *) echo no-asan;; esac";
  struct Case {
    std::vector<std::string> env;
    const char* expected;
  };
  // In the second case "LANG" alone removes the variable, TZ replaces the base value, and of the
  // two FOO entries the later one wins, giving c.
  const Case cases[] = {
      {{}, "/usr/local/bin:/usr/bin:/bin|xterm-256color|C.UTF-8|UTC|/bin/sh|unset|asan\n"},
      {{"FOO=a=b", "LANG", "TZ=Europe/Paris", "FOO=c"},
       "/usr/local/bin:/usr/bin:/bin|xterm-256color|unset|Europe/Paris|/bin/sh|c|asan\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    RedirectedRun run = Redirected(script);
    run.env = c.env;
    EXPECT_EQ(RunRedirected(run).bytes, c.expected);
  }
}

TEST(HarnessLaunch, WorkingDirectoryAndStartFailure) {
  RedirectedRun run = Redirected("pwd");
  run.workdir = "/tmp";
  EXPECT_EQ(RunRedirected(run).bytes, "/tmp\n");

  RedirectedRun missing = Redirected("true");
  missing.binary = "/nonexistent/quelb";
  // A program that cannot be started is thrown as the harness's own failure, so a test cannot
  // mistake it for an exit status of the program.
  EXPECT_THROW(RunRedirected(missing), std::runtime_error);
}

}  // namespace
}  // namespace harness
