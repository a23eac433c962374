// A terminal that changes while the program runs: a window of another size when the console
// puts the terminal back or sets it up again after a stop, and the restore bytes a signal
// handler sends, sized to the screen as it is then.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "host/console/console.h"
#include "host/terminal/job_control.h"
#include "host/terminal/terminal_display.h"
#include "host/terminal/terminal_restore.h"
#include "tests/fail_on_run_time_error.h"
#include "tests/recording_writer.h"

namespace quelb {
namespace {

// The size the terminal tells when the console reads it again, and where it says its cursor
// stands.
Geometry measured = {80, 5};
Geometry Measured(const TerminalSequences& /*terminal*/) { return measured; }
std::optional<Position> AskedCursor(const TerminalSequences& /*terminal*/) {
  return Position{4, 5};
}

// A drawn terminal of the standard sequences unless the test gives others, 80 x 5 at the start.
ConsoleTarget ResizableTarget(Writer& writer, Colours colours = Colours::kSent,
                              TerminalSequences terminal = StandardSequences()) {
  measured = {80, 5};
  return {.writer = &writer,
          .route = Route::kDrawn,
          .display = std::make_unique<TerminalDisplay>(
              writer, DrawnTerminal{std::move(terminal), {80, 5}, Measured, AskedCursor}, colours),
          .colours = colours,
          .askEncoding = [] { return Encoding::kUtf8; },
          .raise = FailOnRunTimeError};
}

// The console started on a cleared screen with "ab" on its first line; what that wrote is
// forgotten.
void StartWithAb(Console& console, RecordingWriter& writer) {
  console.Start();
  console.ClearScreen();
  console.PrintText("ab");
  writer.Take();
}

TEST(ResizedConsole, PuttingTheTerminalBackCoversTheScreenAsItIsNow) {
  struct Case {
    const char* name;
    std::string scrollRegion;
    std::string restore;
  };
  const Case cases[] = {
      {"ECMA-48's region: reset by no height, for a window that grows while the bytes travel",
       "\033[%i%p1%d;%p2%dr", "\0337\033[r\0338\033[?25h\033[m"},
      {"any other region: the height of the moment", "\033[%i%p1%d;%p2%d;r",
       "\0337\033[1;9;r\0338\033[?25h\033[m"},
  };
  for (const Case& c : cases) {
    TerminalSequences terminal = StandardSequences();
    terminal.scrollRegion = c.scrollRegion;
    RecordingWriter writer;
    Console console(ResizableTarget(writer, Colours::kSent, terminal));
    StartWithAb(console, writer);
    measured = {80, 9};
    console.Lend();
    EXPECT_EQ(writer.Take(), c.restore) << c.name;
  }
}

// Continued after a stop, the console prints "c"; it writes what it sent to stderr and exits.
[[noreturn]] void PrintAfterAContinue(Colours colours, const std::string& setUp) {
  RecordingWriter writer;
  Console console(ResizableTarget(writer, colours));
  StartWithAb(console, writer);
  CatchStopSignals();
  measured = {60, 9};
  raise(SIGCONT);
  console.PrintText("c");
  // Where the terminal says its cursor stands, below what the shell wrote meanwhile, not
  // behind "ab".
  const std::string expected = setUp + "c";
  const std::string got = writer.Take();
  // Lent, the display places the next piece by the cursor's address: behind "c" on line 4.
  console.Lend();
  writer.Take();
  console.PrintText("d");
  const bool same = got == expected && writer.Take().starts_with("\033[4;6H");
  std::fprintf(stderr, "%s", same ? "same" : ("got " + got).c_str());
  std::exit(0);
}

TEST(ResizedConsole, AfterAStopTheTerminalIsSetUpAgainForItsNewSize) {
  // In a process of its own: the test catches SIGCONT as the program does.
  struct Case {
    const char* name;
    Colours colours;
    std::string setUp;  // the region, the hidden cursor, the colour
  };
  const Case cases[] = {
      {"colours", Colours::kSent, "\0337\033[1;8r\0338\033[?25l\033[m\033[40m\033[37m"},
      {"NO_COLOR: the terminal's own attributes", Colours::kNone,
       "\0337\033[1;8r\0338\033[?25l\033[m"},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(PrintAfterAContinue(c.colours, c.setUp), testing::ExitedWithCode(0), "^same$")
        << c.name;
  }
}

TEST(ResizedConsole, NothingIsSetUpAgainWithoutAStop) {
  RecordingWriter writer;
  Console console(ResizableTarget(writer));
  StartWithAb(console, writer);
  measured = {60, 9};
  console.Resume();
  console.PrintText("c");
  EXPECT_EQ(writer.Take(), "c");
}

// Runs RestoreTerminal with standard output on `fd` and gives back what reached `readFrom`.
std::string RestoredThrough(int fd, int readFrom) {
  const int saved = dup(STDOUT_FILENO);
  dup2(fd, STDOUT_FILENO);
  RestoreTerminal();
  dup2(saved, STDOUT_FILENO);
  close(saved);
  // The handler writes in pieces, which a terminal may hand on one by one.
  std::string got;
  char buffer[64];
  for (pollfd ready = {.fd = readFrom, .events = POLLIN, .revents = 0}; poll(&ready, 1, 100) > 0;) {
    const ssize_t size = read(readFrom, buffer, sizeof buffer);
    if (size <= 0) break;
    got.append(buffer, static_cast<size_t>(size));
  }
  return got;
}

TEST(RestoreTerminal, TheRegionResetTakesTheHeightOfTheMoment) {
  SetRestoreBytes("\033[1;", "r", 7);
  // A terminal tells its height.
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(terminal, 0);
  winsize size{};
  size.ws_row = 33;
  size.ws_col = 90;
  ASSERT_EQ(ioctl(terminal, TIOCSWINSZ, &size), 0);
  EXPECT_EQ(RestoredThrough(terminal, master), "\033[1;33r");
  close(terminal);
  close(master);
  // Where none is told, the height last known.
  int pipe[2];
  ASSERT_EQ(pipe2(pipe, O_CLOEXEC | O_NONBLOCK), 0);
  EXPECT_EQ(RestoredThrough(pipe[1], pipe[0]), "\033[1;7r");
  close(pipe[0]);
  close(pipe[1]);
  SetRestoreBytes("");
}

TEST(ResizedConsole, ATerminalThatCannotSaveItsCursorHasItPlacedAgainAfterTheRegion) {
  // The region homes the cursor: it goes back where the console knows it stands, in the
  // bytes that lend the terminal, that set it up after a command, and that a handler sends.
  TerminalSequences ecma = StandardSequences();
  ecma.saveCursor.clear();
  ecma.restoreCursor.clear();
  TerminalSequences other = ecma;  // mgr's: a region of its own, the column first in an address
  other.scrollRegion = "\033%p1%d;%p2%dt";
  other.cursorAddress = "\033%p2%d;%p1%dM";
  struct Case {
    const char* name;
    TerminalSequences terminal;
    std::string handler;  // "ab" on line 1, then "cd"
    std::string lent;
    std::string takenBack;  // the child left the cursor on line 4, column 5
  };
  const Case cases[] = {
      {"ECMA-48's region", ecma, "\033[r\033[1;5H\033[?25h\033[m", "\033[r\033[1;5H\033[?25h\033[m",
       "\033[1;4r\033[4;5H\033[?25l"},
      {"a region of its own", other, "\0330;4t\0334;0M\033[?25h\033[m",
       "\0330;4t\0334;0M\033[?25h\033[m", "\0330;3t\0334;3M\033[?25l"},
  };
  for (const Case& c : cases) {
    RecordingWriter writer;
    Console console(ResizableTarget(writer, Colours::kSent, c.terminal));
    StartWithAb(console, writer);
    console.PrintText("cd");
    writer.Take();
    int pipe[2];
    ASSERT_EQ(pipe2(pipe, O_CLOEXEC | O_NONBLOCK), 0);
    EXPECT_EQ(RestoredThrough(pipe[1], pipe[0]), c.handler) << c.name << ": a handler's";
    close(pipe[0]);
    close(pipe[1]);
    console.Lend();
    EXPECT_EQ(writer.Take(), c.lent) << c.name << ": lent";
    console.TakeBack();
    EXPECT_TRUE(writer.Take().starts_with(c.takenBack)) << c.name << ": taken back";
  }
  SetRestoreBytes("");
}

}  // namespace
}  // namespace quelb
