// The console's rules, each on a target of the test's own: the exact bytes of the redirected
// stream and of a drawn terminal, the one write per piece, the caches that keep a terminal
// from being told anything twice, and which failed writes end the run.
#include "host/console.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <string>

#include "host/error_report.h"
#include "host/process.h"
#include "tests/recording_writer.h"

namespace quelb {
namespace {

// A run-time error raised by the console in a test: reported on stderr, the test fails.
void FailOnRunTimeError(Console& /*console*/, int number, SourceSite where) {
  ADD_FAILURE_AT(where.file, static_cast<int>(where.line)) << "run-time error " << number;
}

// The console writes through this pointer, so each test declares its writer before the console,
// and the writer is destroyed after it.
ConsoleTarget StreamTarget(Writer& writer) {
  return {.writer = &writer, .route = Route::kStream, .raise = FailOnRunTimeError};
}

// A drawn terminal of the standard sequences: eight colours, a scroll region, 80 x 5.
ConsoleTarget DrawnTarget(Writer& writer, Geometry geometry = {80, 5}) {
  return {.writer = &writer,
          .route = Route::kDrawnTerminal,
          .terminal = StandardSequences(),
          .geometry = geometry,
          .characterSet = CharacterSet::kUtf8,
          .raise = FailOnRunTimeError};
}

TEST(StreamConsole, EachOperationWritesItsBytes) {
  struct Case {
    const char* name;
    // A plain function pointer, so a row's lambda can capture nothing and must work through the
    // console it is handed.
    void (*operations)(Console&);
    std::string bytes;
  };
  // The row with control bytes gives the string its length, 8, because a string built from the
  // bare literal would stop at the NUL and never test the bytes after it.
  const Case cases[] = {
      {"clearing and colour write nothing",
       [](Console& c) {
         c.ClearScreen();
         c.SetForeground(15);
       },
       ""},
      {"a line", [](Console& c) { c.PrintLine("abc"); }, "abc\r\n"},
      {"an empty line", [](Console& c) { c.PrintLine(""); }, "\r\n"},
      {"a piece that does not fit starts a new line",
       [](Console& c) {
         // 70 and 20 make 90 columns, more than the 80 of a line, so the second piece is moved
         // down whole and not split.
         c.PrintText(std::string(70, 'x'));
         c.PrintText(std::string(20, 'y'));
       },
       std::string(70, 'x') + "\r\n" + std::string(20, 'y')},
      {"an event command too long for the rest of the line",
       [](Console& c) {
         // The prefix takes 16 columns and the command 65, together 81: one column too many.
         c.PrintText("EXECUTING EVENT ");
         c.PrintLine(std::string(65, 'c'));
       },
       "EXECUTING EVENT \r\n" + std::string(65, 'c') + "\r\n"},
      {"a file gets the bytes unchanged but CR, LF and NUL",
       [](Console& c) { c.PrintText(std::string("a\rb\nc\0d\x1b", 8)); }, "a\r\nb\r\ncd\x1b"},
      {"a report is written as it is", [](Console& c) { c.WriteReport("\r\nType mismatch\r\n"); },
       "\r\nType mismatch\r\n"},
  };
  for (const Case& c : cases) {
    // A new writer and console for each row, so that no row starts at the column the row before it
    // left.
    RecordingWriter writer;
    Console console(StreamTarget(writer));
    // The rows expect no bytes from this call: on a stream, starting writes nothing.
    console.Start();
    c.operations(console);
    EXPECT_EQ(writer.Take(), c.bytes) << c.name;
  }
}

TEST(StreamConsole, EachPieceIsOneWrite) {
  // One write per piece keeps the program's lines in order with a child's own output.
  RecordingWriter writer;
  Console console(StreamTarget(writer));
  console.PrintText("EXECUTING EVENT ");
  console.PrintLine(std::string(70, 'c'));
  // An assertion that stops the test, since the next check indexes the second write.
  ASSERT_EQ(writer.writes.size(), 2U);
  // 16 and 70 columns do not fit in 80; the line break put in front travels in the same write as
  // the text and its line end.
  EXPECT_EQ(writer.writes[1], "\r\n" + std::string(70, 'c') + "\r\n");
}

TEST(StreamConsole, AReportEndsTheStreamsLine) {
  RecordingWriter writer;
  Console console(StreamTarget(writer));
  console.PrintText(std::string(70, 'x'));
  console.WriteReport("\r\nreport\r\n");
  writer.Take();
  // Counted on from column 71, these 75 bytes would get a CR LF in front.
  console.PrintText(std::string(75, 'y'));
  EXPECT_EQ(writer.Take(), std::string(75, 'y')) << "the column is 1 after a report";
}

TEST(StreamConsole, OnlyAnInputOutputErrorEndsTheRun) {
  struct Case {
    int error;
    int status;
  };
  // The run-time error's number is the exit status, so EIO gives 57. Status 0 means that both
  // prints returned after their failed writes and the child reached its own exit.
  const Case cases[] = {{EIO, kDeviceIoError}, {ENOSPC, 0}, {EPIPE, 0}, {EBADF, 0}};
  for (const Case& c : cases) {
    // The statement runs in a child process, as the error ends the process it is raised in; the
    // empty pattern accepts whatever is on stderr.
    EXPECT_EXIT(
        {
          RecordingWriter writer;
          writer.failWith = c.error;
          Console console({.writer = &writer, .route = Route::kStream, .raise = RunTimeError});
          console.PrintLine("a");
          console.PrintLine("b");
          std::exit(0);
        },
        testing::ExitedWithCode(c.status), "")
        << "errno " << c.error;
  }
}

TEST(StreamConsole, AColourOutOfRangeIsAnIllegalFunctionCall) {
  // -1 and 32 lie just outside the range on either side; 31 is accepted in a later test. The check
  // holds on a stream too, although colour writes nothing there.
  for (const int colour : {-1, 32, 300}) {
    EXPECT_EXIT(
        {
          RecordingWriter writer;
          Console console({.writer = &writer, .route = Route::kStream, .raise = RunTimeError});
          console.SetForeground(colour);
          std::exit(0);
        },
        testing::ExitedWithCode(kIllegalFunctionCall), "")
        << colour;
  }
}

TEST(PlainTerminal, ControlBytesShowTheirStandIns) {
  RecordingWriter writer;
  ConsoleTarget target = StreamTarget(writer);
  target.route = Route::kPlainTerminal;
  target.characterSet = CharacterSet::kSingleByte;
  Console console(target);
  // Only the ESC is replaced, which leaves the rest of the sequence as harmless text; tab and bell
  // pass through unchanged.
  console.PrintLine("a\x1b[31mb\tc\a");
  EXPECT_EQ(writer.Take(), "a?[31mb\tc\a\r\n");
}

TEST(DrawnConsole, StartSetsTheRegionAndHidesTheCursor) {
  RecordingWriter writer;
  Console console(DrawnTarget(writer));
  console.Start();
  // Setting a scroll region moves a terminal's cursor to the top left corner, so the cursor is
  // saved before (ESC 7) and restored after (ESC 8). An octal escape ends after three digits, so
  // \0337 is ESC and then the digit 7.
  EXPECT_EQ(writer.Take(), "\0337\033[1;4r\0338\033[?25l");
}

TEST(DrawnConsole, AttributesAreSentOnlyWhenTheyChange) {
  RecordingWriter writer;
  Console console(DrawnTarget(writer));
  console.ClearScreen();
  EXPECT_EQ(writer.Take(), "\033[m\033[40m\033[37m\033[H\033[2J") << "light grey on black";
  // 15 is 7 + 8: light grey is already set, so bold alone is sent.
  console.SetForeground(15);
  console.PrintText("a");
  EXPECT_EQ(writer.Take(), "\033[1ma") << "white is bold light grey on eight colours";
  console.PrintText("b");
  EXPECT_EQ(writer.Take(), "b");
  console.SetForeground(2);
  console.PrintText("c");
  EXPECT_EQ(writer.Take(), "\033[m\033[40m\033[32mc") << "bold is switched off by a reset";
  // 18 is 2 + 16: the green already set stays and only the blink is added, with no reset.
  console.SetForeground(18);
  console.PrintText("d");
  EXPECT_EQ(writer.Take(), "\033[5md") << "the same colour blinking";
}

TEST(DrawnConsole, NoColourSendsNoAttributeAtAll) {
  RecordingWriter writer;
  ConsoleTarget target = DrawnTarget(writer);
  target.colours = Colours::kNone;
  Console console(target);
  console.ClearScreen();
  // 31 is 15 + 16, which would take both bold and blink if attributes were sent.
  console.SetForeground(31);
  console.PrintLine("a");
  EXPECT_EQ(writer.Take(), "\033[H\033[2Ja\r\n");
}

TEST(DrawnConsole, TheCursorMovesByLineEndsWhereItCan) {
  RecordingWriter writer;
  Console console(DrawnTarget(writer));
  console.ClearScreen();
  writer.Take();
  console.PrintLine("ab");
  console.PrintText("cd");
  EXPECT_EQ(writer.Take(), "ab\r\ncd");
  // "cd" holds 2 columns, and 2 + 79 is 81.
  console.PrintText(std::string(79, 'e'));  // does not fit: a new line first
  EXPECT_EQ(writer.Take(), "\r\n" + std::string(79, 'e'));
}

TEST(DrawnConsole, ALineEndOnTheLastTextLineScrollsTheRegion) {
  RecordingWriter writer;
  Console console(DrawnTarget(writer));
  console.Start();
  console.ClearScreen();
  for (int i = 0; i < 3; ++i) console.PrintLine("x");
  writer.Take();
  console.PrintLine("last");  // on line 4, the last of the text area
  EXPECT_EQ(writer.Take(), "last\r\n");
  EXPECT_EQ(console.Display().position.line, 4);
  console.PrintLine("more");
  EXPECT_EQ(writer.Take(), "more\r\n") << "the cursor stays on line 4: no address is needed";
}

TEST(DrawnConsole, WithoutAScrollRegionLinesAreDeletedAndInserted) {
  RecordingWriter writer;
  ConsoleTarget target = DrawnTarget(writer);
  target.terminal.scrollRegion.clear();
  Console console(target);
  console.Start();
  console.ClearScreen();
  for (int i = 0; i < 3; ++i) console.PrintLine("x");
  writer.Take();
  console.PrintLine("last");
  EXPECT_EQ(writer.Take(), "last\033[1;1H\033[M\033[4;1H\033[L");
}

TEST(DrawnConsole, ReleaseShowsTheCursorAtThePrintPositionAndForgets) {
  RecordingWriter writer;
  Console console(DrawnTarget(writer));
  console.Start();
  console.ClearScreen();
  console.PrintText("ab");
  writer.Take();
  console.Release();
  // The region becomes the whole screen, 1 to 5, again with the cursor saved around it. No address
  // is sent, as the cursor already stands behind "ab".
  EXPECT_EQ(writer.Take(), "\0337\033[1;5r\0338\033[?25h\033[m");
  console.PrintText("c");
  EXPECT_EQ(writer.Take(), "\033[1;3H\033[m\033[40m\033[37mc")
      << "after a release, nothing the terminal was told is taken for granted";
}

TEST(DrawnConsole, AReportsLineEndsAreTheDisplays) {
  RecordingWriter writer;
  Console console(DrawnTarget(writer));
  console.Start();
  console.ClearScreen();
  for (int i = 0; i < 4; ++i) console.PrintLine("x");
  writer.Take();
  console.WriteReport("\r\nType mismatch\r\n");
  EXPECT_EQ(writer.Take(), "\r\nType mismatch\r\n");
  EXPECT_EQ(console.Display().position.line, 4) << "a report never reaches the bottom line";
}

TEST(DrawnConsole, AWideGlyphThatWouldStartInTheLastColumnWraps) {
  ASSERT_NE(setlocale(LC_CTYPE, "C.UTF-8"), nullptr);  // for the width of the glyph
  RecordingWriter writer;
  // "abc" fills three of the four columns, and the glyph, three bytes in UTF-8, needs two.
  Console console(DrawnTarget(writer, {4, 5}));
  console.ClearScreen();
  writer.Take();
  console.PrintText("abc\xe6\x97\xa5");
  EXPECT_EQ(writer.Take(), "abc\r\n\xe6\x97\xa5");
}

}  // namespace
}  // namespace quelb
