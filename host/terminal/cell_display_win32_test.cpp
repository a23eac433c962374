// The Windows display through the console, on a console of the test's own: a screen buffer
// larger than its window, whose cells, attributes, cursor and scrolling behave as the
// console's functions do. What reaches the cells, where, in which attribute; the text area
// scrolled alone; the cursor and the attribute given back.
#include "host/terminal/cell_display_win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/console/console.h"
#include "host/system/error_sites.h"
#include "tests/fail_on_run_time_error.h"

namespace quelb {
namespace {

// A screen buffer of 30 lines of 20 cells; the window shows lines 10 to 14 unless the test
// moves it. Every cell starts as "." in attribute 0x1E, the attribute text takes at the start.
class FakeConsole final : public ConsoleCells {
 public:
  struct Cell {
    std::string text = ".";
    std::uint16_t attribute = 0x1E;
  };

  FakeConsole() : cells(static_cast<size_t>(kWidth * kHeight)) {}

  std::optional<ScreenInfo> ReadScreen() override { return ScreenInfo{window, cursor, attribute}; }
  std::optional<CursorShape> ReadCursorShape() override { return shape; }
  void SetCursorShape(CursorShape to) override { shape = to; }
  void PlaceCursor(CellPoint at) override { cursor = at; }
  void SetAttribute(std::uint16_t to) override { attribute = to; }
  void Write(CellPoint at, std::string_view text, int count, std::uint16_t with) override {
    ++writes;
    int index = IndexOf(at);
    for (size_t i = 0; i < text.size(); ++index) {
      size_t length = 1;
      while (i + length < text.size() && (text[i + length] & 0xC0) == 0x80) ++length;
      if (index < kWidth * kHeight) cells[index].text = text.substr(i, length);
      i += length;
    }
    for (int i = 0; i < count; ++i) At(IndexOf(at) + i).attribute = with;
  }
  void Fill(CellPoint at, int count, std::uint16_t with) override {
    for (int i = 0; i < count; ++i) At(IndexOf(at) + i) = {" ", with};
  }
  // As the console does it: the source's cells copied to the destination and the cells they
  // leave blanked, each only inside the clip. A destination outside the buffer is refused,
  // as wine refuses it.
  void Scroll(CellRect source, CellRect clip, CellPoint destination, std::uint16_t fill) override {
    if (destination.y < 0 || destination.x < 0) {
      ++refusedScrolls;
      return;
    }
    const std::vector<Cell> before = cells;
    auto inClip = [&clip](int x, int y) {
      return x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom;
    };
    for (int y = source.top; y <= source.bottom; ++y) {
      for (int x = source.left; x <= source.right; ++x) {
        if (inClip(x, y)) At(IndexOf({x, y})) = {" ", fill};
      }
    }
    for (int y = source.top; y <= source.bottom; ++y) {
      for (int x = source.left; x <= source.right; ++x) {
        const int toX = destination.x + x - source.left;
        const int toY = destination.y + y - source.top;
        if (inClip(toX, toY)) At(IndexOf({toX, toY})) = before[IndexOf({x, y})];
      }
    }
  }
  void Beep() override { ++beeps; }
  void KeepRestore(CursorShape keptShape, std::uint16_t keptAttribute) override {
    restoreShape = keptShape;
    restoreAttribute = keptAttribute;
  }

  // A line of the window (from 1), its trailing blanks and dots removed.
  [[nodiscard]] std::string Line(int line) const {
    std::string text;
    for (int x = 0; x < WindowWidth(); ++x) {
      text += cells[IndexOf({window.left + x, window.top + line - 1})].text;
    }
    return text.substr(0, text.find_last_not_of(" .") + 1);
  }
  Cell& InBuffer(CellPoint at) { return At(IndexOf(at)); }
  Cell& In(int line, int column) {
    return At(IndexOf({window.left + column - 1, window.top + line - 1}));
  }
  // Writes a child's text at a line of the window, as cells of the start attribute.
  void Put(int line, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
      In(line, static_cast<int>(i) + 1) = {std::string(1, text[i]), 0x1E};
    }
  }
  [[nodiscard]] int WindowWidth() const { return window.right - window.left + 1; }

  static constexpr int kWidth = 20;
  static constexpr int kHeight = 30;
  std::vector<Cell> cells;
  CellRect window = {0, 10, kWidth - 1, 14};
  CellPoint cursor = {0, 10};
  std::uint16_t attribute = 0x1E;
  CursorShape shape = {50, true};
  std::optional<CursorShape> restoreShape;
  std::uint16_t restoreAttribute = 0;
  int writes = 0;
  int beeps = 0;
  int refusedScrolls = 0;

 private:
  [[nodiscard]] static int IndexOf(CellPoint at) { return at.y * kWidth + at.x; }
  Cell& At(int index) { return cells.at(static_cast<size_t>(index)); }
};

// A console drawn on a fake console; `fake` lets the test reach it.
struct OnFakeConsole {
  explicit OnFakeConsole(Colours colours = Colours::kSent) : console(Target(colours)) {}
  ConsoleTarget Target(Colours colours) {
    auto cells = std::make_unique<FakeConsole>();
    fake = cells.get();
    return {.route = Route::kDrawn,
            .display = CellDisplay::Open(std::move(cells), colours),
            .colours = colours,
            .askEncoding = [] { return Encoding::kUtf8; },
            .raise = FailOnRunTimeError};
  }
  FakeConsole* fake = nullptr;
  Console console;
};

TEST(CellDisplay, TextLandsInTheWindowInOneWriteARun) {
  OnFakeConsole on;
  on.console.Start();
  on.console.ClearScreen();
  on.fake->writes = 0;
  on.console.PrintText("hello \x01\a");
  EXPECT_EQ(on.fake->Line(1), "hello \xe2\x98\xba") << "a control byte shows its picture";
  EXPECT_EQ(on.fake->writes, 1);
  EXPECT_EQ(on.fake->beeps, 1);
  EXPECT_EQ(on.fake->InBuffer({0, 9}).text, ".") << "above the window: untouched";
  EXPECT_EQ(on.fake->In(1, 9).text, " ") << "the clear blanked the window";
  on.console.PrintText(std::string(20, 'w'));  // does not fit: a new line first
  EXPECT_EQ(on.fake->Line(2), std::string(20, 'w'));
  EXPECT_EQ(on.fake->cursor.x, 19) << "the hidden cursor follows the text, at the last column";
  EXPECT_EQ(on.fake->cursor.y, 11);
}

TEST(CellDisplay, EachColourIsItsAttributeOnBlack) {
  struct Case {
    int colour;
    std::uint16_t attribute;
  };
  const Case cases[] = {{0, 0x00},  {1, 0x01},    {7, 0x07},    {9, 0x09},   {14, 0x0E},
                        {15, 0x0F}, {16, 0x8000}, {20, 0x8004}, {31, 0x800F}};
  for (const Case& c : cases) {
    OnFakeConsole on;
    on.console.SetForeground(c.colour, ErrorSite::kRunLinesColour);
    on.console.ClearScreen();
    on.console.PrintText("a");
    EXPECT_EQ(on.fake->In(1, 1).attribute, c.attribute) << "colour " << c.colour;
    EXPECT_EQ(on.fake->In(5, 20).attribute, c.attribute) << "cleared, colour " << c.colour;
    EXPECT_EQ(on.fake->attribute, c.attribute) << "for text written otherwise, " << c.colour;
  }
}

TEST(CellDisplay, UnderNoColourEveryCellKeepsTheConsolesAttribute) {
  OnFakeConsole on(Colours::kNone);
  on.console.SetForeground(28, ErrorSite::kRunLinesColour);
  on.console.ClearScreen();
  on.console.PrintLine("a");
  EXPECT_EQ(on.fake->In(1, 1).attribute, 0x1E);
  EXPECT_EQ(on.fake->In(3, 3).attribute, 0x1E);
  EXPECT_EQ(on.fake->attribute, 0x1E);
}

TEST(CellDisplay, ALineEndOnTheLastTextLineScrollsTheTextAreaAlone) {
  // A window at the top of its buffer, as wine's console on a terminal has it, and one with
  // lines above and below it.
  for (const int top : {0, 10}) {
    OnFakeConsole on;
    on.fake->window.top = top;
    on.fake->window.bottom = top + 4;
    on.fake->cursor = {0, top};
    on.console.TakeBack();  // measures the window
    on.console.ClearScreen();
    on.fake->Put(5, "bottom");
    on.console.SetForeground(2, ErrorSite::kRunLinesColour);
    for (const char* line : {"1", "2", "3", "4", "5"}) on.console.PrintLine(line);
    EXPECT_EQ(on.fake->refusedScrolls, 0) << top;
    EXPECT_EQ(on.fake->Line(1), "3") << top;
    EXPECT_EQ(on.fake->Line(3), "5") << top;
    EXPECT_EQ(on.fake->Line(4), "") << top;
    EXPECT_EQ(on.fake->In(4, 1).attribute, 0x02) << "the new line takes the colour, " << top;
    EXPECT_EQ(on.fake->Line(5), "bottom") << top;
    EXPECT_EQ(on.fake->InBuffer({0, top + 5}).text, ".") << "below the window: untouched, " << top;
    if (top > 0) {
      EXPECT_EQ(on.fake->InBuffer({0, top - 1}).text, ".") << "above the window: untouched";
    }
  }
}

TEST(CellDisplay, ATextAreaOfOneLineIsBlankedByALineEnd) {
  OnFakeConsole on;
  on.fake->window.bottom = on.fake->window.top + 1;
  on.console.TakeBack();  // measures the window of two lines
  on.console.ClearScreen();
  on.fake->Put(2, "bottom");
  on.console.PrintLine("gone");
  on.console.PrintText("x");
  EXPECT_EQ(on.fake->Line(1), "x");
  EXPECT_EQ(on.fake->Line(2), "bottom");
}

TEST(CellDisplay, TheCursorIsHiddenAndGivenBackInItsShapeWithTheStartAttribute) {
  OnFakeConsole on;
  on.console.Start();
  EXPECT_FALSE(on.fake->shape.visible);
  EXPECT_EQ(on.fake->shape.size, 50);
  ASSERT_TRUE(on.fake->restoreShape) << "what RestoreConsole puts back";
  EXPECT_EQ(on.fake->restoreShape->size, 50);
  EXPECT_EQ(on.fake->restoreAttribute, 0x1E);
  on.console.ClearScreen();
  on.console.SetForeground(12, ErrorSite::kRunLinesColour);
  on.console.PrintText("abc");
  on.console.Lend();
  EXPECT_TRUE(on.fake->shape.visible);
  EXPECT_EQ(on.fake->shape.size, 50);
  EXPECT_EQ(on.fake->attribute, 0x1E);
  EXPECT_EQ(on.fake->cursor.x, 3) << "at the print position";
  EXPECT_EQ(on.fake->cursor.y, 10);
  EXPECT_EQ(on.fake->In(1, 1).attribute, 0x0C) << "the text keeps its colour";
}

TEST(CellDisplay, AfterAChildItGoesOnWhereTheCursorWasLeft) {
  struct Case {
    const char* name;
    int windowTop;  // the child scrolled the buffer under the window
    CellPoint cursor;
    int line;  // where the next text lands in the window
    int column;
    std::string line4;  // the text area's last line afterwards
  };
  const Case cases[] = {
      {"in the text area", 10, {5, 12}, 3, 6, "child"},
      {"in a window the child moved down", 13, {2, 14}, 2, 3, "child"},
      {"on the bottom line: a line end keeps it free", 10, {7, 14}, 4, 1, "x"},
  };
  for (const Case& c : cases) {
    OnFakeConsole on;
    on.console.Start();
    on.console.ClearScreen();
    on.console.Lend();
    on.fake->window.top = c.windowTop;
    on.fake->window.bottom = c.windowTop + 4;
    on.fake->Put(4, "child");
    on.fake->Put(5, "prompt");
    on.fake->cursor = c.cursor;
    on.console.TakeBack();
    EXPECT_FALSE(on.fake->shape.visible) << c.name;
    on.console.PrintText("x");
    EXPECT_EQ(on.fake->In(c.line, c.column).text, "x") << c.name;
    EXPECT_EQ(on.fake->Line(4).substr(0, c.line4.size()), c.line4) << c.name;
    EXPECT_EQ(on.fake->Line(5), "prompt") << c.name;
  }
}

}  // namespace
}  // namespace quelb
