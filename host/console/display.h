// The seam between the console and what it draws on: the console keeps the placing model and
// the order of operations, and a display, the Linux terminal or the Windows console, is told
// each operation's result in its own terms.
#pragma once

#include <optional>
#include <span>

#include "host/console/placing.h"

namespace quelb {

// Whether colours reach a display: not at all when the user set NO_COLOR, and the display's
// own colours serve.
enum class Colours { kSent, kNone };

// How the steps of one operation are drawn: in PC colour `colour` (0-15, blinking 16-31), with
// `standIns` for the bytes that have no glyph of their own.
struct Ink {
  int colour = 7;
  StandIns standIns = StandIns::kNone;
};

class Display {
 public:
  Display() = default;
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;
  virtual ~Display() = default;

  // The display's size as last read.
  [[nodiscard]] virtual Geometry Size() const = 0;
  // Reads the size again, and fits what the display keeps to it.
  virtual Geometry Remeasure() = 0;

  // Keeps printing and scrolling off the bottom line and hides the cursor, once at the start.
  virtual void Start() = 0;
  // Draws the placing rules' steps.
  virtual void Draw(std::span<const DisplayStep> steps, const Ink& ink) = 0;
  // Hands what the operations since the last flush drew to the display at once: one write per
  // piece keeps the program's lines in order with a child's own output.
  virtual void Flush() = 0;

  // Lends the display to a child or, at the end, back to the user: the cursor shown at
  // `position` in its start-up shape, the attributes the display started with, the bottom line
  // free again. Afterwards nothing the display was told is taken for granted.
  virtual void Lend(Position position) = 0;
  // Takes it back after a child: from here on a stop is the program's own again.
  virtual void TakeBack() = 0;
  // Where the child or the shell left the cursor, none when the display does not tell.
  virtual std::optional<Position> ReadCursor() = 0;
  // Forgets what the display was told, after a child or a stop; the cursor stands at `cursor`
  // when that is known.
  virtual void Forget(std::optional<Position> cursor) = 0;
  // After a child or a stop: the bottom line kept off again, the cursor hidden and the colour
  // in `colour` (the display's own under NO_COLOR), whatever the child or the shell left.
  virtual void SetUpAgain(int colour) = 0;
  // Whether the program was stopped and went on since it last asked; it then takes the
  // display back as after a child.
  virtual bool TakeContinued() = 0;
};

}  // namespace quelb
