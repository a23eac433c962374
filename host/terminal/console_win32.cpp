// The console's cells on standard output, written in UTF-16 from the tail's UTF-8, and what
// RestoreConsole puts back.
#include "host/terminal/console_win32.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "host/system/wide_text_win32.h"

namespace quelb {
namespace {

// What RestoreConsole puts back, written once before `restoreKept` tells the control handler's
// thread that it is there.
HANDLE restoreOutput = nullptr;
CONSOLE_CURSOR_INFO restoreShape{};
WORD restoreAttribute = 0;
DWORD restoreMode = 0;
bool restoreModeKnown = false;
// The store with release order and the load with acquire order make the three plain values above
// visible whole to any thread that reads true here.
std::atomic<bool> restoreKept{false};

// Console coordinates are 16-bit, so a value above 32767 would not survive the cast.
COORD CoordOf(CellPoint point) {
  return {static_cast<SHORT>(point.x), static_cast<SHORT>(point.y)};
}

// SMALL_RECT counts its right and bottom edges as inside, and the edges pass through unchanged: 80
// columns from 0 are left 0, right 79.
SMALL_RECT RectOf(const CellRect& rect) {
  return {static_cast<SHORT>(rect.left), static_cast<SHORT>(rect.top),
          static_cast<SHORT>(rect.right), static_cast<SHORT>(rect.bottom)};
}

// The console operations on the standard output handle.
class WindowsConsoleCells final : public ConsoleCells {
 public:
  explicit WindowsConsoleCells(HANDLE output) : output_(output) {}

  // Positions are those of the screen buffer, not of the window: with 100 rows scrolled off above,
  // the window's top is 100. Output redirected to a file or pipe gives nullopt.
  std::optional<ScreenInfo> ReadScreen() override {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(output_, &info) == 0) return std::nullopt;
    return ScreenInfo{
        .window = {info.srWindow.Left, info.srWindow.Top, info.srWindow.Right,
                   info.srWindow.Bottom},
        .cursor = {info.dwCursorPosition.X, info.dwCursorPosition.Y},
        .attribute = info.wAttributes,
    };
  }

  std::optional<CursorShape> ReadCursorShape() override {
    CONSOLE_CURSOR_INFO info{};
    if (GetConsoleCursorInfo(output_, &info) == 0) return std::nullopt;
    return CursorShape{static_cast<int>(info.dwSize), info.bVisible != 0};
  }

  void SetCursorShape(CursorShape shape) override {
    const CONSOLE_CURSOR_INFO info{static_cast<DWORD>(shape.size), shape.visible ? TRUE : FALSE};
    SetConsoleCursorInfo(output_, &info);
  }

  void PlaceCursor(CellPoint at) override { SetConsoleCursorPosition(output_, CoordOf(at)); }

  void SetAttribute(std::uint16_t attribute) override {
    SetConsoleTextAttribute(output_, attribute);
  }

  // Goes straight into the cells, so the cursor stays put and the current attribute plays no part.
  // `cells` is separate from the text's length because the two can differ: a wide ideograph may be
  // one UTF-16 unit but two cells.
  void Write(CellPoint at, std::string_view text, int cells, std::uint16_t attribute) override {
    const std::wstring wide = Utf16FromUtf8(text);
    DWORD done = 0;
    WriteConsoleOutputCharacterW(output_, wide.data(), static_cast<DWORD>(wide.size()), CoordOf(at),
                                 &done);
    FillConsoleOutputAttribute(output_, attribute, static_cast<DWORD>(cells), CoordOf(at), &done);
  }

  // A count that runs past the end of a row carries on in the next one.
  void Fill(CellPoint at, int count, std::uint16_t attribute) override {
    DWORD done = 0;
    FillConsoleOutputCharacterW(output_, L' ', static_cast<DWORD>(count), CoordOf(at), &done);
    FillConsoleOutputAttribute(output_, attribute, static_cast<DWORD>(count), CoordOf(at), &done);
  }

  // Cells outside `clip` stay as they are, and those the move uncovers inside it become blanks in
  // `fill`. Rows 1 to 9 sent to row 0 move up by one and leave row 9 blank.
  void Scroll(CellRect source, CellRect clip, CellPoint destination, std::uint16_t fill) override {
    const SMALL_RECT from = RectOf(source);
    const SMALL_RECT within = RectOf(clip);
    CHAR_INFO blank{};
    blank.Char.UnicodeChar = L' ';
    blank.Attributes = fill;
    ScrollConsoleScreenBufferW(output_, &from, &within, CoordOf(destination), &blank);
  }

  // The console sounds a bell only with processed output on; with it off the bell would be
  // written into the cell at the cursor, where text stands. It is switched on for the bell
  // alone, and RestoreConsole switches it back should the process end meanwhile.
  void Beep() override {
    DWORD mode = 0;
    if (GetConsoleMode(output_, &mode) == 0) return;
    const bool processed = (mode & ENABLE_PROCESSED_OUTPUT) != 0;
    if (!processed) SetConsoleMode(output_, mode | ENABLE_PROCESSED_OUTPUT);
    DWORD done = 0;
    WriteConsoleW(output_, L"\a", 1, &done, nullptr);
    if (!processed) SetConsoleMode(output_, mode);
  }

  void KeepRestore(CursorShape shape, std::uint16_t attribute) override {
    restoreOutput = output_;
    restoreShape = {static_cast<DWORD>(shape.size), TRUE};
    restoreAttribute = attribute;
    restoreModeKnown = GetConsoleMode(output_, &restoreMode) != 0;
    restoreKept.store(true, std::memory_order_release);
  }

 private:
  // The process's own standard handle, borrowed and so not closed here.
  HANDLE output_;
};

}  // namespace

void RestoreConsole() {
  if (!restoreKept.load(std::memory_order_acquire)) return;
  SetConsoleCursorInfo(restoreOutput, &restoreShape);
  SetConsoleTextAttribute(restoreOutput, restoreAttribute);
  if (restoreModeKnown) SetConsoleMode(restoreOutput, restoreMode);
}

std::unique_ptr<ConsoleCells> StandardOutputCells() {
  return std::make_unique<WindowsConsoleCells>(GetStdHandle(STD_OUTPUT_HANDLE));
}

}  // namespace quelb
