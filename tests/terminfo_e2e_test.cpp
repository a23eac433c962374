// Crafted terminfo entries, compiled by tic into a database of the test's own that TERMINFO
// names: a sequence that cannot format its numbers safely is left out, and the run is drawn
// without it, or written like a stream when it was the cursor's address, ending normally with
// the terminal put back; an entry's file that is no regular file is no entry.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e_support.h"
#include "harness.h"

namespace {

using harness::RunOnTerminal;
using harness::TerminalRun;

// Each entry an xterm but for one sequence: a string conversion of the colour number (which
// crashed the program), a division by a parameter that is zero at the first column, and a
// field two thousand million characters wide (seconds of padding for each cursor move).
constexpr char kCraftedEntries[] = R"(crafted-string|setaf formats the colour as a string,
	am, xenl, colors#8, cols#80, lines#24,
	bel=^G, civis=\E[?25l, clear=\E[H\E[2J, cnorm=\E[?25h, csr=\E[%i%p1%d;%p2%dr,
	cup=\E[%i%p1%d;%p2%dH, el=\E[K, rc=\E8, sc=\E7, setab=\E[4%p1%dm,
	setaf=\E[3%p1%sm, sgr0=\E[m, bold=\E[1m,
crafted-divide|cup divides by the column,
	use=crafted-string, cup=\E[%i%p1%d;%p2%{12}%p2%/%+%dH, setaf=\E[3%p1%dm,
crafted-wide|cup asks for a huge field,
	use=crafted-string, cup=\E[%i%p1%2000000000d;%p2%dH, setaf=\E[3%p1%dm,
)";

TEST(CraftedTerminfo, ASequenceThatCannotFormatItsNumbersIsLeftOut) {
  const std::string dir = e2e::TemporaryDirectory();
  ASSERT_FALSE(dir.empty());
  e2e::WriteFile(dir + "/crafted.src", kCraftedEntries);
  const std::string tic = "tic -x -o '" + dir + "/terminfo' '" + dir + "/crafted.src'";
  ASSERT_EQ(std::system(tic.c_str()), 0) << "tic (Debian ncurses-bin) did not compile";
  const struct {
    const char* term;
    bool drawn;  // false: written like a stream, as for a terminal without cup
  } cases[] = {{"crafted-string", true}, {"crafted-divide", false}, {"crafted-wide", false}};
  for (const auto& c : cases) {
    TerminalRun run;
    run.term = c.term;
    run.env = {"TERMINFO=" + dir + "/terminfo"};
    run.args = {"TUE", "x"};  // 2027-02-15 is a Monday
    const auto result = RunOnTerminal(run);
    ASSERT_FALSE(result.timedOut) << c.term;
    EXPECT_EQ(result.termSignal, 0) << c.term;
    EXPECT_EQ(result.exitCode, 0) << c.term;
    EXPECT_TRUE(result.cursorVisible) << c.term;
    EXPECT_EQ(result.scrollBottom, 0) << c.term;
    EXPECT_EQ(result.Line(3), "This is Monday") << c.term << "\n" << result.Text();
    EXPECT_EQ(result.Line(4), "Today is not TUE. Event x will not be ran.") << c.term;
    EXPECT_EQ(result.bytes.find("\033[H\033[2J") != std::string::npos, c.drawn) << c.term;
    EXPECT_EQ(result.At(3, 1).fg, -1) << c.term << ": no colour without a sound setaf";
  }
  e2e::RemoveDirectory(dir);
}

// An entry's file that is a FIFO (whose opening waits for a writer, for ever) or a directory
// is no entry, as a missing one is: the name found nowhere else gets the standard sequences,
// a name the system knows its own entry.
TEST(OddTerminfo, AnEntryThatIsNoRegularFileIsNoEntry) {
  const std::string dir = e2e::TemporaryDirectory();
  ASSERT_FALSE(dir.empty());
  const struct {
    const char* name;
    const char* term;
    bool fifo;
    const char* clear;  // how the screen is cleared: the standard way, or xterm's own
  } cases[] = {{"a FIFO", "quelb-odd", true, "\033[H\033[2J"},
               {"a directory", "quelb-odd", false, "\033[H\033[2J"},
               {"a FIFO for a name the system knows", "linux", true, "\033[H\033[J"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ", TERM=" + c.term);
    const std::string terminfo = dir + "/terminfo-" + c.term + (c.fifo ? "-fifo" : "-dir");
    const std::string letter = terminfo + "/" + c.term[0];
    ASSERT_TRUE(std::filesystem::create_directories(letter));
    const std::string path = letter + "/" + c.term;
    if (c.fifo) {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else {
      ASSERT_TRUE(std::filesystem::create_directory(path));
    }
    TerminalRun run;
    run.term = c.term;
    run.env = {"TERMINFO=" + terminfo};
    run.args = {"TUE", "x"};
    const auto result = RunOnTerminal(run);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.Line(4), "Today is not TUE. Event x will not be ran.") << result.Text();
    EXPECT_NE(result.bytes.find(c.clear), std::string::npos);
  }
  e2e::RemoveDirectory(dir);
}

}  // namespace
