// The console's rules, each on a target of the test's own: the exact bytes of the redirected
// stream, the one write per piece, which failed writes end the run, and what a drawn display
// is told, in which order, when the console takes it back after a child or a stop.
#include "host/console/console.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "host/system/error_report.h"
#include "host/system/error_sites.h"
#include "tests/fail_on_run_time_error.h"
#include "tests/recording_writer.h"

namespace quelb {
namespace {

Encoding Utf8() { return Encoding::kUtf8; }
Encoding SingleByte() { return Encoding::kSingleByte; }

// A UTF-8 locale that counts how often it is asked.
int timesAsked = 0;
Encoding CountedUtf8() {
  ++timesAsked;
  return Encoding::kUtf8;
}

// The run-time error raised, as the status the process ends with and its report on standard
// error, where a death test reads it; the run's own ending (host/process/process.h) is tested
// beside it.
[[noreturn]] void ExitWithErrorNumber(Console& /*console*/, int number, ErrorSite site) {
  ReportBuffer buffer;
  const std::string_view report = FormatErrorReport(number, AddressOf(site), buffer);
  std::fwrite(report.data(), 1, report.size(), stderr);
  std::_Exit(number);
}

ConsoleTarget StreamTarget(Writer& writer) {
  return {.writer = &writer, .route = Route::kStream, .raise = FailOnRunTimeError};
}

// A display that writes down what it is told, one word an operation, and answers as the test
// says: its size when it is measured again, where a child or the shell left the cursor,
// whether a stop came.
class FakeDisplay final : public Display {
 public:
  [[nodiscard]] Geometry Size() const override { return size; }
  Geometry Remeasure() override {
    size = measured;
    calls.emplace_back("measure");
    return size;
  }
  void Start() override { calls.emplace_back("start"); }
  void Draw(std::span<const DisplayStep> steps, const Ink& ink) override {
    for (const DisplayStep& step : steps) drawn.push_back(step);
    lastInk = ink;
    calls.emplace_back("draw");
  }
  void Flush() override { calls.emplace_back("flush"); }
  void Lend(Position position) override {
    calls.emplace_back("lend " + std::to_string(position.line) + "," +
                       std::to_string(position.column));
  }
  void TakeBack() override { calls.emplace_back("take back"); }
  std::optional<Position> ReadCursor() override { return cursor; }
  void Forget(std::optional<Position> cursor) override {
    calls.emplace_back(cursor ? "forget, cursor at " + std::to_string(cursor->line) + "," +
                                    std::to_string(cursor->column)
                              : "forget");
  }
  void SetUpAgain(int colour) override { calls.emplace_back("set up " + std::to_string(colour)); }
  bool TakeContinued() override { return std::exchange(continued, false); }

  Geometry size = {80, 5};
  Geometry measured = {80, 5};
  std::optional<Position> cursor;  // where a child or the shell left it
  bool continued = false;
  std::vector<std::string> calls;
  std::vector<DisplayStep> drawn;
  Ink lastInk;
};

// A console drawn on a fake display, 80 x 5 at the start; `fake` lets the test reach it.
struct DrawnOnFake {
  DrawnOnFake() : console(Target(fake)) {}
  static ConsoleTarget Target(FakeDisplay*& fake) {
    auto display = std::make_unique<FakeDisplay>();
    fake = display.get();
    return {.writer = nullptr,
            .route = Route::kDrawn,
            .display = std::move(display),
            .askEncoding = [] { return Encoding::kUtf8; },
            .raise = FailOnRunTimeError};
  }
  FakeDisplay* fake = nullptr;
  Console console;
};

TEST(StreamConsole, EachOperationWritesItsBytes) {
  struct Case {
    const char* name;
    void (*operations)(Console&);
    std::string bytes;
  };
  const Case cases[] = {
      {"clearing and colour write nothing",
       [](Console& c) {
         c.ClearScreen();
         c.SetForeground(15, ErrorSite::kBannerColour);
       },
       ""},
      {"a line", [](Console& c) { c.PrintLine("abc"); }, "abc\r\n"},
      {"an empty line", [](Console& c) { c.PrintLine(""); }, "\r\n"},
      {"a piece that does not fit starts a new line",
       [](Console& c) {
         c.PrintText(std::string(70, 'x'));
         c.PrintText(std::string(20, 'y'));
       },
       std::string(70, 'x') + "\r\n" + std::string(20, 'y')},
      {"an event command too long for the rest of the line",
       [](Console& c) {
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
    RecordingWriter writer;
    Console console(StreamTarget(writer));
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
  ASSERT_EQ(writer.writes.size(), 2U);
  EXPECT_EQ(writer.writes[1], "\r\n" + std::string(70, 'c') + "\r\n");
}

TEST(StreamConsole, AReportEndsTheStreamsLine) {
  RecordingWriter writer;
  Console console(StreamTarget(writer));
  console.PrintText(std::string(70, 'x'));
  console.WriteReport("\r\nreport\r\n");
  writer.Take();
  console.PrintText(std::string(75, 'y'));
  EXPECT_EQ(writer.Take(), std::string(75, 'y')) << "the column is 1 after a report";
}

TEST(StreamConsole, OnlyAnInputOutputErrorOfRedirectedOutputEndsTheRun) {
  struct Case {
    Route route;
    int error;
    int status;
    const char* report;
  };
  // A terminal written like a stream (TERM=dumb) that fails is not noticed, as a drawn one.
  const Case cases[] = {
      {Route::kStream, EIO, kDeviceIoError, "Device I/O error in .* at address 0003:003A"},
      {Route::kStream, ENOSPC, 0, ""},
      {Route::kStream, EPIPE, 0, ""},
      {Route::kStream, EBADF, 0, ""},
      {Route::kPlainTerminal, EIO, 0, ""}};
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          RecordingWriter writer;
          writer.failWith = c.error;
          Console console({.writer = &writer, .route = c.route, .raise = ExitWithErrorNumber});
          console.PrintLine("a");
          console.PrintLine("b");
          std::exit(0);
        },
        testing::ExitedWithCode(c.status), c.report)
        << "errno " << c.error << " on route " << static_cast<int>(c.route);
  }
}

TEST(StreamConsole, AColourOutOfRangeIsAnIllegalFunctionCallAtItsCallersSite) {
  for (const int colour : {-1, 32, 300}) {
    EXPECT_EXIT(
        {
          RecordingWriter writer;
          Console console(
              {.writer = &writer, .route = Route::kStream, .raise = ExitWithErrorNumber});
          console.SetForeground(colour, ErrorSite::kNoticePostalColour);
          std::exit(0);
        },
        testing::ExitedWithCode(kIllegalFunctionCall),
        "Illegal function call in .* at address 0001:0024")
        << colour;
  }
}

TEST(PlainTerminal, ControlBytesShowTheirStandIns) {
  RecordingWriter writer;
  ConsoleTarget target = StreamTarget(writer);
  target.route = Route::kPlainTerminal;
  target.askEncoding = SingleByte;
  Console console(std::move(target));
  console.PrintLine("a\x1b[31mb\tc\a");
  EXPECT_EQ(writer.Take(), "a?[31mb\tc\a\r\n");
}

TEST(DrawnConsole, EachOperationIsDrawnAndFlushedOnce) {
  DrawnOnFake drawn;
  drawn.console.Start();
  drawn.console.ClearScreen();
  drawn.console.SetForeground(14, ErrorSite::kRunLinesColour);
  drawn.console.PrintText("ab");
  drawn.console.Lend();
  const std::vector<std::string> calls = {"start", "flush", "draw",     "flush",
                                          "draw",  "flush", "lend 1,3", "flush"};
  EXPECT_EQ(drawn.fake->calls, calls);
  EXPECT_EQ(drawn.fake->lastInk.colour, 14);
  EXPECT_EQ(drawn.fake->lastInk.standIns, StandIns::kNone) << "no stand-in was drawn";
}

TEST(DrawnConsole, StandInsFollowTheEncoding) {
  const std::pair<EncodingQuery, StandIns> cases[] = {{Utf8, StandIns::kCp437},
                                                      {SingleByte, StandIns::kQuestionMark}};
  for (const auto& [encoding, standIns] : cases) {
    FakeDisplay* fake = nullptr;
    ConsoleTarget target = DrawnOnFake::Target(fake);
    target.askEncoding = encoding;
    Console console(std::move(target));
    console.PrintText("\x01");
    EXPECT_EQ(fake->lastInk.standIns, standIns);
  }
}

TEST(StreamConsole, TheEncodingCountsTheCellsOfTheFitCheck) {
  std::string twenty;  // 20 ideographs: 40 cells in UTF-8, 60 bytes one cell each otherwise
  for (int i = 0; i < 20; ++i) twenty += "\xe4\xb8\xad";
  const std::string forty(40, 'x');
  const std::pair<EncodingQuery, std::string> cases[] = {{Utf8, forty + twenty},
                                                         {SingleByte, forty + "\r\n" + twenty}};
  for (const auto& [encoding, bytes] : cases) {
    RecordingWriter writer;
    ConsoleTarget target = StreamTarget(writer);
    target.askEncoding = encoding;
    Console console(std::move(target));
    console.PrintText(forty);
    console.PrintText(twenty);
    EXPECT_EQ(writer.Take(), bytes);
  }
}

// The program's own lines take the plain path, a buffer of the console's own; a plain piece
// longer than that buffer and any other piece take the general one. Both write the same bytes.
TEST(StreamConsole, PlainPiecesOfAnyLengthAndOthersWriteTheirBytes) {
  for (const size_t length : {size_t{251}, size_t{252}, size_t{253}, size_t{400}}) {
    RecordingWriter writer;
    Console console(StreamTarget(writer));
    const std::string plain(length, 'p');
    console.PrintText("abc");
    console.PrintLine(plain);
    console.PrintLine("a\tb\rc");
    EXPECT_EQ(writer.Take(), "abc\r\n" + plain + "\r\na\tb\r\nc\r\n") << length;
  }
}

// On every route the locale is asked only for the first text whose glyphs or cells depend on
// it, and not again: the program's own plain lines never ask.
TEST(Console, AsksTheEncodingOnlyForATextThatDependsOnIt) {
  struct Case {
    const char* name;
    Route route;
    std::string needing;
  };
  const Case cases[] = {
      {"redirected, a byte above 0x7F", Route::kStream, "caf\xc3\xa9"},
      {"a plain terminal, a byte above 0x7F", Route::kPlainTerminal, "caf\xc3\xa9"},
      {"a plain terminal, a control byte's stand-in", Route::kPlainTerminal, "a\x1b[7m"},
      {"drawn, a byte above 0x7F", Route::kDrawn, "caf\xc3\xa9"},
      {"drawn, a control byte's stand-in", Route::kDrawn, "a\x1b[7m"},
  };
  for (const Case& c : cases) {
    RecordingWriter writer;
    FakeDisplay* fake = nullptr;
    ConsoleTarget target =
        c.route == Route::kDrawn ? DrawnOnFake::Target(fake) : StreamTarget(writer);
    target.route = c.route;
    target.askEncoding = CountedUtf8;
    timesAsked = 0;
    Console console(std::move(target));
    console.Start();
    console.ClearScreen();
    console.SetForeground(10, ErrorSite::kRunLinesColour);
    console.PrintText("This is ");
    console.PrintLine("Saturday");
    console.PrintLine(std::string(100, 'x'));
    console.PrintLine("");
    EXPECT_EQ(timesAsked, 0) << c.name << ": plain lines";
    console.PrintLine(c.needing);
    console.PrintText(c.needing);
    EXPECT_EQ(timesAsked, 1) << c.name;
  }
}

TEST(DrawnConsole, TakenBackAfterAChildOrAStopItGoesOnWhereTheCursorStands) {
  // After a stop the shell wrote meanwhile: the console goes on below it, exactly as below a
  // child's output.
  struct Case {
    const char* name;
    std::optional<Position> cursor;
    Geometry measured;
    Position position;  // the print position afterwards
    std::string forget;
    bool lineEnd;  // a scrolling line end is drawn, so that the bottom line stays free
  };
  const Case cases[] = {
      {"in the text area", Position{2, 7}, {80, 5}, {2, 7}, "forget, cursor at 2,7", false},
      {"on the bottom line", Position{5, 3}, {80, 5}, {4, 1}, "forget, cursor at 5,3", true},
      {"outside a display that shrank",
       Position{30, 99},
       {40, 3},
       {2, 1},
       "forget, cursor at 3,40",
       true},
      {"not told: the text area's last line", std::nullopt, {80, 7}, {6, 1}, "forget", false},
  };
  enum class After { kChild, kStop };
  for (const After after : {After::kChild, After::kStop}) {
    for (const Case& c : cases) {
      const std::string name = std::string(after == After::kChild ? "child, " : "stop, ") + c.name;
      DrawnOnFake drawn;
      drawn.console.ClearScreen();
      drawn.console.PrintText(std::string(70, 'y'));  // where a stop came: line 1, column 71
      drawn.fake->calls.clear();
      drawn.fake->drawn.clear();
      drawn.fake->cursor = c.cursor;
      drawn.fake->measured = c.measured;
      std::vector<std::string> calls = {"measure", c.forget, "set up 7"};
      if (after == After::kChild) {
        drawn.console.TakeBack();
        calls.insert(calls.begin(), "take back");
      } else {
        drawn.fake->continued = true;
        drawn.console.Resume();
      }
      if (c.lineEnd) calls.emplace_back("draw");
      calls.emplace_back("flush");
      EXPECT_EQ(drawn.fake->calls, calls) << name;
      if (c.lineEnd) {
        ASSERT_EQ(drawn.fake->drawn.size(), 1U) << name;
        EXPECT_TRUE(drawn.fake->drawn[0].scrolls) << name;
      }
      // Lent now, the display shows the cursor at the print position.
      drawn.fake->calls.clear();
      drawn.console.Lend();
      ASSERT_FALSE(drawn.fake->calls.empty()) << name;
      EXPECT_EQ(drawn.fake->calls[0],
                "lend " + std::to_string(c.position.line) + "," + std::to_string(c.position.column))
          << name;
    }
  }
}

TEST(DrawnConsole, OneStopIsTakenBackOnce) {
  DrawnOnFake drawn;
  drawn.fake->continued = true;
  drawn.console.Resume();
  drawn.fake->calls.clear();
  drawn.console.Resume();
  EXPECT_TRUE(drawn.fake->calls.empty());
}

}  // namespace
}  // namespace quelb
