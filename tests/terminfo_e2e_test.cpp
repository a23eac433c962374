// Crafted terminfo entries, compiled by tic into a database of the test's own that TERMINFO
// names: a sequence that cannot format its numbers safely is left out, and the run is drawn
// without it, or written like a stream when it was the cursor's address, ending normally with
// the terminal put back.
#include <gtest/gtest.h>

#include <cstdlib>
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

}  // namespace
