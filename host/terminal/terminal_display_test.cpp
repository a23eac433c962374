// The Linux display's bytes, through the console on a terminal of the standard sequences: the
// scroll region and the hidden cursor, the caches that keep a terminal from being told
// anything twice, the cursor moved by line ends where it can, and the lines deleted and
// inserted where there is no scroll region.
#include "host/terminal/terminal_display.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>

#include "host/console/console.h"
#include "host/system/error_sites.h"
#include "tests/fail_on_run_time_error.h"
#include "tests/recording_writer.h"

namespace quelb {
namespace {

// A drawn terminal of the standard sequences (eight colours, a scroll region) unless the test
// gives others, 80 x 5 unless it gives another size.
ConsoleTarget DrawnTarget(Writer& writer, Geometry geometry = {80, 5},
                          Colours colours = Colours::kSent,
                          TerminalSequences terminal = StandardSequences()) {
  return {
      .writer = &writer,
      .route = Route::kDrawn,
      .display = std::make_unique<TerminalDisplay>(
          writer, DrawnTerminal{.terminal = std::move(terminal), .geometry = geometry}, colours),
      .colours = colours,
      .askEncoding = [] { return Encoding::kUtf8; },
      .raise = FailOnRunTimeError};
}

// Where the console prints next, as the terminal learns it: once lent, the display is told
// nothing it was told before, so the next piece starts with the cursor's address.
std::string NextAddress(Console& console, RecordingWriter& writer) {
  console.Lend();
  writer.Take();
  console.PrintText("c");
  const std::string bytes = writer.Take();
  return bytes.substr(0, bytes.find('H') + 1);
}

TEST(TerminalDisplay, StartSetsTheRegionAndHidesTheCursor) {
  RecordingWriter writer;
  Console console(DrawnTarget(writer));
  console.Start();
  EXPECT_EQ(writer.Take(), "\0337\033[1;4r\0338\033[?25l");
}

TEST(TerminalDisplay, AttributesAreSentOnlyWhenTheyChange) {
  RecordingWriter writer;
  Console console(DrawnTarget(writer));
  console.ClearScreen();
  EXPECT_EQ(writer.Take(), "\033[m\033[40m\033[37m\033[H\033[2J") << "light grey on black";
  console.SetForeground(15, ErrorSite::kRunLinesColour);
  console.PrintText("a");
  EXPECT_EQ(writer.Take(), "\033[1ma") << "white is bold light grey on eight colours";
  console.PrintText("b");
  EXPECT_EQ(writer.Take(), "b");
  console.SetForeground(2, ErrorSite::kRunLinesColour);
  console.PrintText("c");
  EXPECT_EQ(writer.Take(), "\033[m\033[40m\033[32mc") << "bold is switched off by a reset";
  console.SetForeground(18, ErrorSite::kRunLinesColour);
  console.PrintText("d");
  EXPECT_EQ(writer.Take(), "\033[5md") << "the same colour blinking";
}

TEST(TerminalDisplay, BlinkIsSwitchedOffByAReset) {
  // A terminal without blink shows blinking colours underlined, which needs the reset as well.
  TerminalSequences withoutBlink = StandardSequences();
  withoutBlink.blink.clear();
  const struct {
    const char* name;
    TerminalSequences terminal;
    std::string blinking;
  } cases[] = {{"blink", StandardSequences(), "\033[5m"},
               {"underline instead", withoutBlink, withoutBlink.underline}};
  for (const auto& c : cases) {
    RecordingWriter writer;
    Console console(DrawnTarget(writer, {80, 5}, Colours::kSent, c.terminal));
    console.ClearScreen();
    console.SetForeground(18, ErrorSite::kRunLinesColour);
    console.PrintText("a");
    writer.Take();
    console.SetForeground(2, ErrorSite::kRunLinesColour);
    console.PrintText("b");
    EXPECT_EQ(writer.Take(), "\033[m\033[40m\033[32mb") << c.name;
    console.SetForeground(18, ErrorSite::kRunLinesColour);
    console.PrintText("c");
    EXPECT_EQ(writer.Take(), c.blinking + "c") << c.name;
  }
}

TEST(TerminalDisplay, AnInputOutputErrorOfTheTerminalIsNotNoticed) {
  // A terminal that has gone: the run goes on, no run-time error, as with any other failure.
  RecordingWriter writer;
  writer.failWith = EIO;
  Console console(DrawnTarget(writer));
  console.Start();
  console.ClearScreen();
  console.PrintLine("a");
  console.WriteReport("\r\nreport\r\n");
  console.Lend();
  EXPECT_EQ(writer.writes.size(), 5U);
}

TEST(TerminalDisplay, NoColourSendsNoAttributeAtAll) {
  RecordingWriter writer;
  Console console(DrawnTarget(writer, {80, 5}, Colours::kNone));
  console.ClearScreen();
  console.SetForeground(31, ErrorSite::kRunLinesColour);
  console.PrintLine("a");
  EXPECT_EQ(writer.Take(), "\033[H\033[2Ja\r\n");
}

TEST(TerminalDisplay, TheCursorMovesByLineEndsWhereItCan) {
  RecordingWriter writer;
  Console console(DrawnTarget(writer));
  console.ClearScreen();
  writer.Take();
  console.PrintLine("ab");
  console.PrintText("cd");
  EXPECT_EQ(writer.Take(), "ab\r\ncd");
  console.PrintText(std::string(79, 'e'));  // does not fit: a new line first
  EXPECT_EQ(writer.Take(), "\r\n" + std::string(79, 'e'));
}

TEST(TerminalDisplay, ALineEndOnTheLastTextLineScrollsTheRegion) {
  RecordingWriter writer;
  Console console(DrawnTarget(writer));
  console.Start();
  console.ClearScreen();
  for (int i = 0; i < 3; ++i) console.PrintLine("x");
  writer.Take();
  console.PrintLine("last");  // on line 4, the last of the text area
  EXPECT_EQ(writer.Take(), "last\r\n");
  console.PrintLine("more");
  EXPECT_EQ(writer.Take(), "more\r\n") << "the cursor stays on line 4: no address is needed";
  EXPECT_EQ(NextAddress(console, writer), "\033[4;1H");
}

TEST(TerminalDisplay, WithoutAScrollRegionLinesAreDeletedAndInserted) {
  RecordingWriter writer;
  TerminalSequences terminal = StandardSequences();
  terminal.scrollRegion.clear();
  Console console(DrawnTarget(writer, {80, 5}, Colours::kSent, terminal));
  console.Start();
  console.ClearScreen();
  for (int i = 0; i < 3; ++i) console.PrintLine("x");
  writer.Take();
  console.PrintLine("last");
  EXPECT_EQ(writer.Take(), "last\033[1;1H\033[M\033[4;1H\033[L");
}

TEST(TerminalDisplay, LendingShowsTheCursorAtThePrintPositionAndForgets) {
  RecordingWriter writer;
  Console console(DrawnTarget(writer));
  console.Start();
  console.ClearScreen();
  console.PrintText("ab");
  writer.Take();
  console.Lend();
  EXPECT_EQ(writer.Take(), "\0337\033[r\0338\033[?25h\033[m");
  console.PrintText("c");
  EXPECT_EQ(writer.Take(), "\033[1;3H\033[m\033[40m\033[37mc")
      << "after a release, nothing the terminal was told is taken for granted";
}

TEST(TerminalDisplay, AReportsLineEndsAreTheDisplays) {
  RecordingWriter writer;
  Console console(DrawnTarget(writer));
  console.Start();
  console.ClearScreen();
  for (int i = 0; i < 4; ++i) console.PrintLine("x");
  writer.Take();
  console.WriteReport("\r\nType mismatch\r\n");
  EXPECT_EQ(writer.Take(), "\r\nType mismatch\r\n");
  EXPECT_EQ(NextAddress(console, writer), "\033[4;1H") << "a report never reaches the bottom line";
}

TEST(TerminalDisplay, AWideGlyphThatWouldStartInTheLastColumnWraps) {
  RecordingWriter writer;
  Console console(DrawnTarget(writer, {4, 5}));
  console.ClearScreen();
  writer.Take();
  console.PrintText("abc\xe6\x97\xa5");
  EXPECT_EQ(writer.Take(), "abc\r\n\xe6\x97\xa5");
}

// A plain text's glyphs, placed as runs that share a line, are sent the bytes they are sent
// one glyph at a time: wrapped at the margin, scrolled on the last text line, on a terminal
// that waits at the margin and on one that moves on at once.
TEST(TerminalDisplay, APlainTextsRunsSendWhatItsGlyphsSend) {
  for (const bool wrapsAtOnce : {false, true}) {
    for (const int width : {1, 3, 10}) {
      TerminalSequences terminal = StandardSequences();
      terminal.wrapsAtOnce = wrapsAtOnce;
      const Geometry geometry{width, 4};
      RecordingWriter glyphWriter;
      RecordingWriter runWriter;
      TerminalDisplay byGlyph(glyphWriter, {.terminal = terminal, .geometry = geometry},
                              Colours::kSent);
      TerminalDisplay byRun(runWriter, {.terminal = terminal, .geometry = geometry},
                            Colours::kSent);
      DisplayState glyphState{geometry, {2, 2}};
      DisplayState runState = glyphState;
      for (const char* text : {"a", "bcdefghijklmnopqrstuvwxyz", "", "0123456789", "xy"}) {
        for (const Ending ending : {Ending::kStayOnLine, Ending::kEndLine}) {
          std::vector<DisplayStep> glyphs;
          std::vector<DisplayStep> runs;
          PlaceOnDisplay(glyphState, text, ending, Encoding::kSingleByte, glyphs);
          PlacePlainOnDisplay(runState, text, ending, runs);
          byGlyph.Draw(glyphs, {});
          byGlyph.Flush();
          byRun.Draw(runs, {});
          byRun.Flush();
          EXPECT_EQ(runWriter.Take(), glyphWriter.Take())
              << '"' << text << "\" on " << width << " columns, wraps at once " << wrapsAtOnce;
        }
      }
    }
  }
}

}  // namespace
}  // namespace quelb
