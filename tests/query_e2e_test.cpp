// The cursor position query after the command, against terminals that answer at once, over a
// slow link, only one of the two queries, or nothing: where the program goes on, how
// long it waits, and that the keys typed meanwhile, and nothing of the answers, reach whatever
// reads the terminal next.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "harness.h"
#include "screen_emulator.h"

namespace {

using harness::Action;
using harness::QueryAnswers;
using harness::RunOnTerminal;
using harness::TerminalRun;

constexpr const char* kNoticeTop =
    "QUELB is a product of Bramblecote Software. All rights reserved.";
constexpr int kNoticeBelowTheChild = 7;  // the child's line is 5, the notice's empty line 6
// Without an answer the program goes on at column 1 of line 24: the notice scrolls up to
// here, the child's lines off the screen.
constexpr int kNoticeAtTheBottom = 9;

class Query : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = e2e::TemporaryDirectory(); }
  void TearDown() override { e2e::RemoveDirectory(dir_); }

  // Runs the program in a shell that, once it has ended, reads every byte left in the
  // terminal's input into the file `left`, waiting long enough for an answer that came too
  // late for the program. The command notes the time it ends in `ended`, the shell the time
  // the program ends in `back` (the real clock: any day runs the command).
  harness::TerminalResult Run(bool answerQueries, const QueryAnswers& answers,
                              const std::vector<Action>& actions,
                              const std::vector<std::string>& env = {}) {
    TerminalRun run;
    run.binary = "/bin/sh";
    run.args = {"-c", std::string("'") + QUELB_BINARY +
                          "' YYYYYYY 'printf \"ch%sld\\n\" i; sleep 0.3; date +%s%N > ended'; "
                          "date +%s%N > back; sleep 0.6; stty -icanon -echo min 0 time 3; "
                          "cat > left; echo fin''ished"};
    run.timeoutMs = 8000;
    run.answerQueries = answerQueries;
    return RunHere(run, answers, actions, env);
  }

  // The same as a job of a job-control shell: the terminal's signal keys reach the program
  // alone, and a stop hands the terminal to the shell, which notes the program's status, and
  // once every late answer could have come reads what is left in the terminal's input before
  // it brings a stopped program back with fg. The shell's trap keeps it going when the
  // interrupt ends the program.
  harness::TerminalResult RunAsJob(const QueryAnswers& answers, const std::vector<Action>& actions,
                                   const std::vector<std::string>& env = {}) {
    TerminalRun run =
        e2e::InJobControlShell(std::string("trap : INT; '") + QUELB_BINARY +
                               "' YYYYYYY 'printf \"ch%sld\\n\" i'; echo status-$?; sleep 1.5; "
                               "stty -icanon -echo min 0 time 3; cat > left; stty icanon echo; "
                               "fg >/dev/null 2>&1; echo fin''ished-$?");
    run.timeoutMs = 10000;
    return RunHere(run, answers, actions, env);
  }

  // Runs `run` in the test's directory on the real clock.
  harness::TerminalResult RunHere(TerminalRun run, const QueryAnswers& answers,
                                  const std::vector<Action>& actions,
                                  const std::vector<std::string>& env) {
    run.date = "";
    run.workdir = dir_;
    run.answers = answers;
    run.actions = actions;
    run.env = env;
    return RunOnTerminal(run);
  }

  // How long the program took from the command's end to its own.
  long WaitedMs() {
    return (std::stol("0" + e2e::ReadFile(dir_ + "/back")) -
            std::stol("0" + e2e::ReadFile(dir_ + "/ended"))) /
           1000000;
  }

  std::string Left() { return e2e::ReadFile(dir_ + "/left"); }

  std::string dir_;
};

TEST_F(Query, EachKindOfTerminalCostsOnlyItsOwnAnswerTime) {
  struct Case {
    const char* name;
    bool answerQueries;
    QueryAnswers answers;
    int noticeLine;
    long minMs;
    long maxMs;
  };
  // The upper bounds are generous for a loaded machine; what matters is the gap between
  // them: a terminal that answers only the attributes request costs no more than one that
  // answers at once, and a slow one no more than its delay.
  const Case cases[] = {
      {"answers at once", true, {}, kNoticeBelowTheChild, 0, 300},
      {"answers after 150 ms", true, {.delayMs = 150}, kNoticeBelowTheChild, 150, 450},
      {"answers after 800 ms", true, {.delayMs = 800}, kNoticeBelowTheChild, 800, 1000},
      {"answers only the attributes", true, {.position = false}, kNoticeAtTheBottom, 0, 300},
      {"answers only the position", true, {.attributes = false}, kNoticeBelowTheChild, 200, 500},
      {"answers nothing", false, {}, kNoticeAtTheBottom, 950, 1400},
  };
  for (const Case& c : cases) {
    // Keys typed ahead while the command runs.
    const auto result = Run(c.answerQueries, c.answers, {{.waitFor = "child", .keys = "xy"}});
    ASSERT_FALSE(result.timedOut) << c.name;
    EXPECT_NE(result.bytes.find("\033[6n\033[c"), std::string::npos) << c.name;
    if (c.noticeLine == kNoticeBelowTheChild) {
      EXPECT_EQ(result.Line(5), "child") << c.name;
    }
    EXPECT_EQ(result.Line(c.noticeLine), kNoticeTop) << c.name << "\n" << result.Text();
    EXPECT_EQ(result.Line(c.noticeLine + 14), "   Line 2: 555-0144 at 28800 baud") << c.name;
    const long waited = WaitedMs();
    EXPECT_GE(waited, c.minMs) << c.name;
    EXPECT_LT(waited, c.maxMs) << c.name;
    EXPECT_EQ(Left(), "xy") << c.name << ": the typed keys, and nothing of the answers";
    EXPECT_NE(result.Text().find("finished"), std::string::npos) << c.name;
  }
}

TEST_F(Query, KeysTypedDuringTheWaitReachTheNextReaderInOrder) {
  // The command ends 0.3 s after it shows "child", and the answers take 0.4 s: "cd" is typed
  // in the middle of the wait, "ab" and "ef" while the command runs.
  struct Case {
    const char* name;
    std::vector<Action> actions;
    std::string left;
  };
  const Case cases[] = {
      {"only during the wait", {{.waitFor = "child", .delayMs = 500, .keys = "cd"}}, "cd"},
      {"before and during the wait",
       {{.waitFor = "child", .keys = "ab"},
        {.delayMs = 100, .keys = "ef"},
        {.delayMs = 400, .keys = "cd"}},
       "abefcd"},
  };
  for (const Case& c : cases) {
    const auto result = Run(true, {.delayMs = 400}, c.actions);
    ASSERT_FALSE(result.timedOut) << c.name;
    EXPECT_EQ(result.actionsDone, static_cast<int>(c.actions.size())) << c.name;
    EXPECT_EQ(result.Line(kNoticeBelowTheChild), kNoticeTop) << c.name << "\n" << result.Text();
    EXPECT_EQ(Left(), c.left) << c.name;
  }
}

// A paste of `size` bytes of letters, digits and blanks, none of which begins an answer.
std::string Paste(size_t size) {
  std::string paste;
  for (int i = 0; paste.size() < size; ++i) paste += "paste-" + std::to_string(i) + " ";
  paste.resize(size);
  return paste;
}

// A terminal's input holds 4095 bytes: what the program gives back beyond them the kernel
// drops.
constexpr size_t kInputHolds = 4095;

TEST_F(Query, APasteLongerThanTheRoomForRepliesStillWaitsForTheAnswers) {
  // Typed as the program asks, its answers 50 ms behind (an ssh round trip): the program
  // reads the whole paste to reach them, and gives back as much of it as the terminal's input
  // holds, in order, and nothing of the answers.
  struct Case {
    const char* name;
    size_t size;
  };
  const Case cases[] = {{"3 KB", 3000}, {"9 KB", 9000}};
  for (const Case& c : cases) {
    const std::string paste = Paste(c.size);
    const auto result = Run(true, {.delayMs = 50, .typedFirst = paste}, {});
    ASSERT_FALSE(result.timedOut) << c.name;
    EXPECT_EQ(result.Line(kNoticeBelowTheChild), kNoticeTop)
        << c.name << ": the position answer came\n"
        << result.Text();
    const std::string left = Left();
    EXPECT_EQ(left.find('\033'), std::string::npos) << c.name << ": an answer left for the shell";
    EXPECT_EQ(left, paste.substr(0, kInputHolds)) << c.name;
    EXPECT_NE(result.Text().find("finished"), std::string::npos) << c.name;
  }
}

}  // namespace

namespace {

// The program runs on a terminal that takes no bytes back into its input.
const std::vector<std::string> kNoPushBack = {std::string("LD_PRELOAD=") +
                                              QUELB_REFUSE_TIOCSTI_LIBRARY};

TEST_F(Query, WhereKeysCannotBeGivenBackTheTerminalIsAskedWhenNoKeyWaits) {
  struct Case {
    const char* name;
    std::vector<Action> actions;
    int noticeLine;
    std::string left;
  };
  const Case cases[] = {
      {"no key waiting: asked", {}, kNoticeBelowTheChild, ""},
      {"keys typed while the command ran: not asked, and the keys kept",
       {{.waitFor = "child", .keys = "xy"}},
       kNoticeAtTheBottom,
       "xy"},
  };
  for (const Case& c : cases) {
    const auto result = Run(true, {.delayMs = 100}, c.actions, kNoPushBack);
    ASSERT_FALSE(result.timedOut) << c.name;
    EXPECT_EQ(result.Line(c.noticeLine), kNoticeTop) << c.name << "\n" << result.Text();
    EXPECT_EQ(Left(), c.left) << c.name;
    EXPECT_NE(result.Text().find("finished"), std::string::npos) << c.name;
  }
  // A signal or a stop during the wait takes in the answers all the same.
  for (const int signal : {SIGTERM, SIGTSTP}) {
    const auto result =
        RunAsJob({.delayMs = 900},
                 {{.waitFor = "child", .delayMs = 300, .signal = signal, .toForeground = true}},
                 kNoPushBack);
    ASSERT_FALSE(result.timedOut) << signal;
    EXPECT_EQ(result.actionsDone, 1) << signal;
    EXPECT_EQ(Left(), "") << signal << ": nothing of the answers";
    EXPECT_TRUE(result.echoOn) << signal;
    EXPECT_TRUE(result.canonicalOn) << signal;
  }
}

TEST_F(Query, ATerminalThatSendsItsAnswersAByteAtATimeIsWaitedForToTheEnd) {
  // A byte every 40 ms: both answers take about half a second, well inside the wait, and each
  // stands half-read for a while. Whether or not keys can be given back, the program goes on
  // below the child, and nothing of the answers is left for the shell or taken for a key.
  struct Case {
    const char* name;
    std::vector<std::string> env;
    std::vector<Action> actions;
    std::string left;
  };
  const Case cases[] = {
      {"keys given back", {}, {{.waitFor = "child", .keys = "xy"}}, "xy"},
      {"keys that cannot be given back", kNoPushBack, {}, ""},
  };
  for (const Case& c : cases) {
    const auto result = Run(true, {.byteGapMs = 40}, c.actions, c.env);
    ASSERT_FALSE(result.timedOut) << c.name;
    EXPECT_EQ(result.Line(5), "child") << c.name << "\n" << result.Text();
    EXPECT_EQ(result.Line(kNoticeBelowTheChild), kNoticeTop) << c.name << "\n" << result.Text();
    EXPECT_EQ(Left(), c.left) << c.name << ": the typed keys, and nothing of the answers";
    EXPECT_NE(result.Text().find("finished"), std::string::npos) << c.name;
  }
}

TEST_F(Query, ASignalOrAStopDuringTheWaitTakesInTheAnswersFirst) {
  // The answers come 900 ms after the query; the signal 300 ms after the child's line, while
  // the program waits. "xy" was typed while the command ran.
  struct Case {
    const char* name;
    Action during;
    const char* status;  // what the shell saw of the program
    bool stopped;
  };
  const Case cases[] = {
      {"the interrupt key", {.keys = "\x03"}, "status-130", false},
      {"the suspend key", {.keys = "\x1a"}, "status-148", true},
      {"SIGINT", {.signal = SIGINT, .toForeground = true}, "status-130", false},
      {"SIGTERM", {.signal = SIGTERM, .toForeground = true}, "status-143", false},
      {"SIGHUP", {.signal = SIGHUP, .toForeground = true}, "status-129", false},
      {"SIGQUIT", {.signal = SIGQUIT, .toForeground = true}, "status-131", false},
      {"SIGTSTP", {.signal = SIGTSTP, .toForeground = true}, "status-148", true},
      {"SIGTTIN", {.signal = SIGTTIN, .toForeground = true}, "status-149", true},
      {"SIGTTOU", {.signal = SIGTTOU, .toForeground = true}, "status-150", true},
  };
  for (const Case& c : cases) {
    Action during = c.during;
    during.delayMs = 300;
    const auto result = RunAsJob({.delayMs = 900}, {{.waitFor = "child", .keys = "xy"}, {during}});
    ASSERT_FALSE(result.timedOut) << c.name;
    EXPECT_EQ(result.actionsDone, 2) << c.name;
    const std::string text = result.Text();
    EXPECT_NE(text.find(c.status), std::string::npos) << c.name << "\n" << text;
    EXPECT_EQ(Left(), "xy") << c.name << ": the typed keys, and nothing of the answers";
    EXPECT_NE(text.find(c.stopped ? "finished-0" : "finished-"), std::string::npos) << c.name;
    if (c.stopped) {
      EXPECT_NE(text.find(kNoticeTop), std::string::npos) << c.name << ": the run went on\n"
                                                          << text;
    }
    EXPECT_TRUE(result.echoOn) << c.name;
    EXPECT_TRUE(result.canonicalOn) << c.name;
    EXPECT_TRUE(result.cursorVisible) << c.name;
    EXPECT_EQ(result.scrollBottom, 0) << c.name;
  }
}

}  // namespace

namespace {

// What a pseudo-terminal's other side holds now.
std::string Drained(int master) {
  std::string bytes;
  char buffer[4096];
  for (pollfd ready = {.fd = master, .events = POLLIN, .revents = 0}; poll(&ready, 1, 200) > 0;) {
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  return bytes;
}

TEST(OtherTerminal, OutputToATerminalThatIsNotTheControllingOneAsksNothing) {
  // Standard output goes to a second terminal of the test's own, standard input and the
  // controlling terminal stay the harness's. Neither terminal is asked where its cursor
  // stands: the user's own would tell a position of its own screen. The other is drawn as a
  // terminal that gives no answer is: the notice goes on from the text area's last line.
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string name = ptsname(master);
  const int terminal = open(name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(terminal, 0);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ASSERT_EQ(ioctl(terminal, TIOCSWINSZ, &size), 0);
  TerminalRun run;
  run.binary = "/bin/sh";
  run.args = {"-c", std::string("'") + QUELB_BINARY + "' MON 'echo child' > '" + name + "'"};
  run.timeoutMs = 5000;
  const auto result = RunOnTerminal(run);
  const std::string drawn = Drained(master);
  close(terminal);
  close(master);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.bytes.find("\033[6n"), std::string::npos) << "the controlling terminal asked";
  EXPECT_EQ(drawn.find("\033[6n"), std::string::npos) << "the other terminal asked";
  harness::Emulator other(25, 80, {});
  other.Feed(drawn.data(), drawn.size());
  std::vector<std::string> lines;
  std::istringstream text(other.Text());
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  ASSERT_GE(lines.size(), static_cast<size_t>(kNoticeAtTheBottom)) << other.Text();
  EXPECT_EQ(lines[kNoticeAtTheBottom - 1], kNoticeTop) << other.Text();
}

}  // namespace
