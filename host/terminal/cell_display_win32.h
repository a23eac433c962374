// The Windows display: the console's screen buffer drawn cell by cell, each cell with the PC
// attribute (background x 16 + foreground), the text area scrolled alone inside the visible
// window, the cursor hidden and given back in its start-up shape.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/console/display.h"
#include "host/console/placing.h"

namespace quelb {

// A cell of the screen buffer, both from 0, as the console counts them.
struct CellPoint {
  int x = 0;
  int y = 0;
};

// A rectangle of the screen buffer, its edges included.
struct CellRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// What the console tells of its screen buffer.
struct ScreenInfo {
  CellRect window;  // the part of the buffer the user sees
  CellPoint cursor;
  std::uint16_t attribute = 0x07;  // the attribute that written text takes
};

struct CursorShape {
  int size = 25;  // how much of the cell it fills, in percent
  bool visible = true;
};

// The console operations the display needs, one Win32 call or two each, so that a test can
// stand in for the console. A failing operation changes nothing and is not noticed.
class ConsoleCells {
 public:
  ConsoleCells() = default;
  ConsoleCells(const ConsoleCells&) = delete;
  ConsoleCells& operator=(const ConsoleCells&) = delete;
  virtual ~ConsoleCells() = default;

  virtual std::optional<ScreenInfo> ReadScreen() = 0;
  virtual std::optional<CursorShape> ReadCursorShape() = 0;
  virtual void SetCursorShape(CursorShape shape) = 0;
  virtual void PlaceCursor(CellPoint at) = 0;
  // The attribute that text written through the console's stream takes.
  virtual void SetAttribute(std::uint16_t attribute) = 0;
  // Writes `text` (UTF-8) into the cells from `at` on, `cells` of them taking `attribute`.
  virtual void Write(CellPoint at, std::string_view text, int cells, std::uint16_t attribute) = 0;
  // Blanks `count` cells from `at` on with `attribute`.
  virtual void Fill(CellPoint at, int count, std::uint16_t attribute) = 0;
  // Moves `source` so that its top left cell lands on `destination`, touching only cells in
  // `clip`; the cells it leaves are blanked with `fill`.
  virtual void Scroll(CellRect source, CellRect clip, CellPoint destination,
                      std::uint16_t fill) = 0;
  virtual void Beep() = 0;
  // Keeps the start-up shape and attribute where RestoreConsole finds them.
  virtual void KeepRestore(CursorShape shape, std::uint16_t attribute) = 0;
};

class CellDisplay final : public Display {
 public:
  // The display on the console's visible window as it is now; none when the console tells
  // nothing of its screen buffer.
  static std::unique_ptr<CellDisplay> Open(std::unique_ptr<ConsoleCells> cells, Colours colours);

  [[nodiscard]] Geometry Size() const override { return geometry_; }
  Geometry Remeasure() override;
  void Start() override;
  void Draw(std::span<const DisplayStep> steps, const Ink& ink) override;
  void Flush() override {}  // each operation reaches the console as it is drawn
  void Lend(Position position) override;
  void TakeBack() override {}
  std::optional<Position> ReadCursor() override;
  void Forget(std::optional<Position> cursor) override;
  void SetUpAgain(int colour) override;
  bool TakeContinued() override { return false; }

 private:
  // Glyphs side by side on one line in one attribute, written in one go.
  struct Run {
    CellPoint at;
    std::string text;
    int cells = 0;
    std::uint16_t attribute = 0;
  };

  CellDisplay(std::unique_ptr<ConsoleCells> cells, Colours colours, const ScreenInfo& screen,
              CursorShape shape);
  void TakeWindow(const CellRect& window);
  [[nodiscard]] std::uint16_t AttributeOf(int colour) const;
  [[nodiscard]] CellPoint CellOf(Position position) const;
  void SyncAttribute(int colour);
  void HideCursor();
  void PlaceCursor(Position position);
  void AddGlyph(const DisplayStep& step, const Ink& ink);
  void WriteRun();
  void ScrollTextArea(std::uint16_t fill);
  void Clear(std::uint16_t fill);

  std::unique_ptr<ConsoleCells> cells_;
  Colours colours_;
  std::uint16_t startAttribute_;
  CursorShape startShape_;
  CellPoint origin_;  // the window's top left cell in the buffer
  Geometry geometry_;
  Run run_;
  std::optional<std::uint16_t> attributeSet_;  // what the console was last given
  std::optional<bool> cursorHidden_;
  std::optional<Position> cursorAt_;  // where the console's cursor stands, as far as known
};

}  // namespace quelb
