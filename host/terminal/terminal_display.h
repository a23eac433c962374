// The Linux display: a terminal told by escape sequences only what the placing rules decided,
// with its cursor, attribute and cursor visibility cached so that nothing is sent twice, a
// scroll region over the text area, and the restore bytes a signal handler sends.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "host/console/display.h"
#include "host/console/placing.h"
#include "host/system/writer.h"
#include "host/terminal/capabilities.h"

namespace quelb {

// A terminal that places its cursor: its sequences, its size at the start, how that size is
// read again and how the terminal is asked where its cursor stands.
struct DrawnTerminal {
  TerminalSequences terminal;
  Geometry geometry;
  // How the size is read again whenever the console takes the display back and whenever it
  // puts the terminal back; none: the size stays `geometry`.
  Geometry (*measure)(const TerminalSequences& terminal) = nullptr;
  // How the cursor's position is asked for when the console takes the display back
  // (QueryCursorPosition); none: it is not asked, and never told.
  std::optional<Position> (*askCursor)(const TerminalSequences& terminal) = nullptr;
};

class TerminalDisplay final : public Display {
 public:
  // The bytes go to `writer`, one write per flush, each whole before a stop is carried out.
  TerminalDisplay(Writer& writer, DrawnTerminal terminal, Colours colours);

  [[nodiscard]] Geometry Size() const override { return geometry_; }
  Geometry Remeasure() override;
  void Start() override;
  void Draw(std::span<const DisplayStep> steps, const Ink& ink) override;
  void Flush() override;
  void Lend(Position position) override;
  void TakeBack() override;
  std::optional<Position> ReadCursor() override;
  void Forget(std::optional<Position> cursor) override;
  void SetUpAgain(int colour) override;
  bool TakeContinued() override;

 private:
  // Where the terminal's own cursor stands, as far as the display knows.
  struct TerminalCursor {
    int line = 0;
    int column = 0;
    bool lineKnown = false;
    bool columnKnown = false;
  };

  void SyncAttributes(int colour);
  void HideCursor();
  void MoveCursor(Position to);
  void DrawGlyph(const DisplayStep& step, const Ink& ink);
  void DrawLineEnd(const DisplayStep& step, int colour);
  void DrawClear(int colour);
  void AppendRegion(std::string& out, int bottom) const;
  void AppendKnownCursor(std::string& out) const;
  void SetRegion();
  // The bytes that put the terminal back, their region reset over `height` lines.
  void AppendRestore(std::string& out, int height) const;
  // Hands the restore bytes to the signal handlers, sized at the moment they are sent.
  void KeepRestoreBytes();

  Writer& writer_;
  TerminalSequences terminal_;
  Geometry geometry_;
  Geometry (*measure_)(const TerminalSequences& terminal);
  std::optional<Position> (*askCursor_)(const TerminalSequences& terminal);
  Colours colours_;
  bool resetsWholeRegion_;
  bool savesCursor_;  // sc and rc, around the region that homes the cursor
  bool started_ = false;
  bool regionSet_ = false;
  TerminalCursor cursor_;
  std::optional<int> sentAttributes_;  // the colour the terminal was last given
  std::optional<bool> cursorHidden_;
  // What the operations since the last flush drew; kept so that a piece allocates nothing.
  std::string out_;
};

}  // namespace quelb
