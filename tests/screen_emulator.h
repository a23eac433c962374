// The terminal the program draws on: libvterm's screen fed with the program's bytes, its
// answers to the program's queries handed on, and what it shows read back as cells and text.
#pragma once

#include <vterm.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "harness.h"

namespace harness {

class Emulator {
 public:
  // `answers` gets each of the emulator's answers whole (e.g. to ESC[6n); may be empty.
  Emulator(int rows, int cols, std::function<void(std::string)> answers);

  void Feed(const char* bytes, size_t size) { vterm_input_write(vt_.get(), bytes, size); }
  void Resize(int rows, int cols);

  // 0-based.
  [[nodiscard]] Cell CellAt(int row, int col) const;
  [[nodiscard]] std::vector<std::vector<Cell>> Screen() const;
  // As TerminalResult::Text gives it.
  [[nodiscard]] std::string Text() const;
  // 0-based.
  [[nodiscard]] VTermPos Cursor() const;
  [[nodiscard]] bool CursorVisible() const { return cursorVisible_; }

 private:
  [[nodiscard]] int PaletteIndex(const VTermColor& colour) const;
  static void OnOutput(const char* bytes, size_t size, void* user);
  static int OnTermProp(VTermProp prop, VTermValue* value, void* user);
  static constexpr VTermScreenCallbacks kCallbacks = {
      nullptr, nullptr, nullptr, &Emulator::OnTermProp, nullptr, nullptr, nullptr, nullptr};

  int rows_;
  int cols_;
  std::function<void(std::string)> answers_;
  std::unique_ptr<VTerm, decltype(&vterm_free)> vt_;
  VTermScreen* screen_ = nullptr;
  VTermState* state_ = nullptr;
  bool cursorVisible_ = true;
};

// The scroll region (DECSTBM) the bytes leave in force on a screen of `rows` lines: its top
// line (1-based) and its bottom one, 0 standing for the last.
std::pair<int, int> ScrollRegion(const std::string& bytes, int rows);

}  // namespace harness
