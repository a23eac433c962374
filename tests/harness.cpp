// The end-to-end harness's two runs: each wires the program to a pseudo-terminal read back
// through the emulator, or to pipes, runs the loop over it, and collects what it left behind.
#include "harness.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "harness_failure.h"
#include "run_environment.h"
#include "run_loop.h"
#include "screen_emulator.h"
#include "spawn.h"

namespace harness {
namespace {

using std::chrono::milliseconds;

// The emulator's answers as the run has the terminal send them: each one left out, late, or a
// byte at a time; empty when the program's queries go unanswered.
std::function<void(std::string)> AnswersOf(const TerminalRun& run, Loop& loop) {
  if (!run.answerQueries) {
    return {};
  }
  return [&loop, &run](std::string bytes) {
    static const std::regex kPositionAnswer("\x1b\\[[0-9]+;[0-9]+R");
    static const std::regex kAttributesAnswer("\x1b\\[\\?[0-9;]*c");
    const bool position = std::regex_match(bytes, kPositionAnswer);
    if (position && !run.answers.typedFirst.empty()) {
      loop.Answer(run.answers.typedFirst, milliseconds(0));
    }
    if ((!run.answers.position && position) ||
        (!run.answers.attributes && std::regex_match(bytes, kAttributesAnswer))) {
      return;
    }
    loop.Answer(std::move(bytes), milliseconds(run.answers.delayMs),
                milliseconds(run.answers.byteGapMs));
  };
}

// A new size for the emulator and the pseudo-terminal, whose foreground process group gets
// SIGWINCH.
void Resize(Emulator& emulator, int master, int rows, int cols) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  emulator.Resize(rows, cols);
  if (::ioctl(master, TIOCSWINSZ, &size) != 0) {
    Fail("TIOCSWINSZ");
  }
}

// The program's side of the pseudo-terminal takes no more output, as after Ctrl-S. Its stop is
// the terminal's own, kept when the descriptor opened for it is closed again.
void StopOutput(int master) {
  const char* name = ::ptsname(master);
  const Fd slave(name == nullptr ? -1 : ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (slave.get() < 0 || ::tcflow(slave.get(), TCOOFF) != 0) {
    Fail("tcflow TCOOFF");
  }
}

// What the terminal shows and holds at the end of the run.
void CollectScreen(const Emulator& emulator, int rows, TerminalResult& result) {
  result.screen = emulator.Screen();
  const VTermPos cursor = emulator.Cursor();
  result.cursorRow = cursor.row + 1;
  result.cursorCol = cursor.col + 1;
  result.cursorVisible = emulator.CursorVisible();
  std::tie(result.scrollTop, result.scrollBottom) = ScrollRegion(result.bytes, rows);
}

void CollectModes(const Fd& master, TerminalResult& result) {
  termios modes{};
  if (master.get() >= 0 && ::tcgetattr(master.get(), &modes) == 0) {
    result.echoOn = (modes.c_lflag & ECHO) != 0;
    result.canonicalOn = (modes.c_lflag & ICANON) != 0;
  }
}

template <typename Result>
void CollectEnding(const Loop& loop, Result& result) {
  result.exitCode = loop.ExitCode();
  result.termSignal = loop.TermSignal();
  result.timedOut = loop.timedOut;
  result.actionsDone = loop.actionsDone;
}

}  // namespace

TerminalResult RunOnTerminal(const TerminalRun& run) {
  if (run.rows < 1 || run.cols < 1) {
    throw std::invalid_argument("harness: bad terminal size");
  }
  const RunEnvironment environment(run, run.term);
  Pty pty = OpenPty(run.rows, run.cols);
  Fd devNull;
  if (!run.stdinIsTerminal) {
    devNull = OpenDevNull(O_RDONLY);
  }
  const int slave = pty.slave.get();
  const pid_t pid = Spawn(run, environment.Entries(),
                          Wiring{run.stdinIsTerminal ? slave : devNull.get(), slave, slave, slave,
                                 run.stdinNonBlocking});
  pty.slave.Close();
  devNull.Close();
  const int master = pty.master.get();
  SetNonBlocking(master);

  TerminalResult result;
  Loop loop(pid, run, run.actions);
  Emulator emulator(run.rows, run.cols, AnswersOf(run, loop));
  loop.AddStream(master, [&](const char* bytes, size_t size) {
    result.bytes.append(bytes, size);
    emulator.Feed(bytes, size);
  });
  loop.SetInput(master);
  loop.SetShows(
      [&](const std::string& text) { return emulator.Text().find(text) != std::string::npos; });
  int rows = run.rows;
  loop.SetResize([&](int newRows, int newCols) {
    Resize(emulator, master, newRows, newCols);
    rows = newRows;
  });
  loop.SetHangUp([&pty] { pty.master.Close(); });
  loop.SetStopOutput([master] { StopOutput(master); });
  loop.Run();
  emulator.Feed(run.afterRun.data(), run.afterRun.size());

  CollectEnding(loop, result);
  CollectScreen(emulator, rows, result);
  CollectModes(pty.master, result);
  return result;
}

RedirectedResult RunRedirected(const RedirectedRun& run) {
  const RunEnvironment environment(run, "xterm-256color");
  std::optional<Pty> pty;
  Fd devNull;
  if (run.stdinIsTerminal) {
    pty = OpenPty(25, 80);
  } else {
    devNull = OpenDevNull(O_RDONLY);
  }
  Pipe out = MakePipe();
  Pipe err = MakePipe();
  if (run.closeStdout) {
    out.read.Close();
    out.write.Close();
    // The date-faking library opens a file of its own as the program starts, which would take
    // a free descriptor 1 and swallow the program's output: there, 1 is left unwritable
    // instead, so that writes fail with EBADF just as on a closed descriptor.
    if (!run.date.empty()) {
      out.write = OpenDevNull(O_RDONLY);
    }
  }
  const int slave = pty ? pty->slave.get() : -1;
  const pid_t pid =
      Spawn(run, environment.Entries(),
            Wiring{pty ? slave : devNull.get(), out.write.get(), err.write.get(), slave});
  if (pty) {
    pty->slave.Close();
  }
  devNull.Close();
  out.write.Close();
  err.write.Close();

  RedirectedResult result;
  Loop loop(pid, run, run.actions);
  if (!run.closeStdout) {
    SetNonBlocking(out.read.get());
    loop.AddStream(out.read.get(),
                   [&](const char* bytes, size_t size) { result.bytes.append(bytes, size); });
  }
  SetNonBlocking(err.read.get());
  loop.AddStream(err.read.get(),
                 [&](const char* bytes, size_t size) { result.errBytes.append(bytes, size); });
  if (pty) {
    SetNonBlocking(pty->master.get());
    loop.AddStream(pty->master.get(), [](const char*, size_t) {});  // echo and /dev/tty output
    loop.SetInput(pty->master.get());
  }
  loop.SetShows(
      [&](const std::string& text) { return result.bytes.find(text) != std::string::npos; });
  loop.Run();

  CollectEnding(loop, result);
  return result;
}

}  // namespace harness
