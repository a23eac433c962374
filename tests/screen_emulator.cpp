// The emulated terminal's cells and text, and the scroll region read from the raw bytes.
#include "screen_emulator.h"

#include <cstdint>
#include <stdexcept>

namespace harness {
namespace {

// Bytes fed to libvterm change its screen, while its answers and the cursor's visibility arrive
// through callbacks during the feeding. CellAt translates one libvterm cell, Screen gathers the
// whole grid, and the text helpers turn a grid into lines. The same helpers serve the grid stored
// in a TerminalResult, so both give text by the same rules. Emulator counts rows and columns from
// 0, TerminalResult from 1. ScrollRegion works apart from the emulator, on the bytes alone.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    // Two bytes carry 5 and 6 bits: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string TrimRight(std::string text) {
  const size_t end = text.find_last_not_of(' ');
  // A row of blanks alone finds no last character and becomes empty.
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

// The text of a row of cells, trailing blanks removed.
std::string LineOf(const std::vector<Cell>& cells) {
  std::string line;
  for (const Cell& cell : cells) {
    // The right half of a wide glyph adds nothing, so an offset in the line is not a column
    // number.
    line += cell.text;
  }
  return TrimRight(std::move(line));
}

// Lines joined with '\n'.
std::string TextOf(const std::vector<std::vector<Cell>>& screen) {
  std::string text;
  for (size_t row = 0; row < screen.size(); ++row) {
    if (row > 0) {
      text += '\n';
    }
    text += LineOf(screen[row]);
  }
  return text;
}

}  // namespace

Emulator::Emulator(int rows, int cols, std::function<void(std::string)> answers)
    : rows_(rows),
      cols_(cols),
      answers_(std::move(answers)),
      vt_(vterm_new(rows, cols), &vterm_free) {
  if (!vt_) {
    throw std::runtime_error("harness: vterm_new failed");
  }
  vterm_set_utf8(vt_.get(), 1);
  // libvterm keeps this pointer for its callbacks, so the Emulator must stay at one address.
  vterm_output_set_callback(vt_.get(), &Emulator::OnOutput, this);
  // Both pointers belong to the VTerm and are freed with it.
  screen_ = vterm_obtain_screen(vt_.get());
  state_ = vterm_obtain_state(vt_.get());
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  // The screen must be reset before use; with the callbacks already set, the properties the reset
  // applies reach OnTermProp.
  vterm_screen_reset(screen_, 1);
}

void Emulator::Resize(int rows, int cols) {
  // Screen loops over these bounds, so they must change together with libvterm's own size.
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_.get(), rows, cols);
}

Cell Emulator::CellAt(int row, int col) const {
  VTermScreenCell raw{};
  vterm_screen_get_cell(screen_, VTermPos{row, col}, &raw);
  Cell cell;
  if (raw.chars[0] == static_cast<uint32_t>(-1)) {
    cell.text.clear();  // the right half of a double-width glyph
  } else if (raw.chars[0] == 0) {
    cell.text = " ";
  } else {
    // Combining marks follow their base character; a full cell has no ending zero, hence the bound
    // on i.
    for (size_t i = 0; i < VTERM_MAX_CHARS_PER_CELL && raw.chars[i] != 0; ++i) {
      AppendUtf8(cell.text, raw.chars[i]);
    }
  }
  // A default colour also carries concrete values, which PaletteIndex could mistake for a palette
  // entry, so the default is tested first.
  cell.fg = VTERM_COLOR_IS_DEFAULT_FG(&raw.fg) ? -1 : PaletteIndex(raw.fg);
  cell.bg = VTERM_COLOR_IS_DEFAULT_BG(&raw.bg) ? -1 : PaletteIndex(raw.bg);
  cell.bold = raw.attrs.bold != 0;
  cell.blink = raw.attrs.blink != 0;
  cell.underline = raw.attrs.underline != 0;
  cell.reverse = raw.attrs.reverse != 0;
  return cell;
}

std::vector<std::vector<Cell>> Emulator::Screen() const {
  std::vector<std::vector<Cell>> screen(static_cast<size_t>(rows_));
  for (int row = 0; row < rows_; ++row) {
    for (int col = 0; col < cols_; ++col) {
      screen[row].push_back(CellAt(row, col));
    }
  }
  return screen;
}

std::string Emulator::Text() const { return TextOf(Screen()); }

VTermPos Emulator::Cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(state_, &pos);
  return pos;
}

int Emulator::PaletteIndex(const VTermColor& colour) const {
  if (VTERM_COLOR_IS_INDEXED(&colour)) {
    return colour.indexed.idx;
  }
  for (int index = 0; index < 256; ++index) {
    VTermColor entry{};
    vterm_state_get_palette_color(state_, index, &entry);
    // Entries are brought to RGB because the comparison below reads those fields.
    vterm_state_convert_color_to_rgb(state_, &entry);
    if (entry.rgb.red == colour.rgb.red && entry.rgb.green == colour.rgb.green &&
        entry.rgb.blue == colour.rgb.blue) {
      // Where entries share the same values, the lowest index wins.
      return index;
    }
  }
  return kDirectColour;
}

void Emulator::OnOutput(const char* bytes, size_t size, void* user) {
  auto* self = static_cast<Emulator*>(user);
  // Calling an empty std::function would throw.
  if (self->answers_) {
    self->answers_(std::string(bytes, size));  // libvterm hands over each answer whole
  }
}

int Emulator::OnTermProp(VTermProp prop, VTermValue* value, void* user) {
  if (prop == VTERM_PROP_CURSORVISIBLE) {
    static_cast<Emulator*>(user)->cursorVisible_ = value->boolean != 0;
  }
  return 1;  // accepted: libvterm only applies a property (e.g. the alternate screen) then
}

// The last valid setting or reset wins. With 25 rows, ESC[2;24r gives {2, 24} and ESC[2;25r gives
// {2, 0}.
std::pair<int, int> ScrollRegion(const std::string& bytes, int rows) {
  int top = 1;
  int bottom = 0;
  const size_t size = bytes.size();
  for (size_t i = 0; i + 1 < size; ++i) {
    if (bytes[i] != '\x1b') {
      continue;
    }
    if (bytes[i + 1] == 'c') {  // full reset
      top = 1;
      bottom = 0;
      continue;
    }
    if (bytes[i + 1] != '[') {
      continue;
    }
    // One zero parameter stands ready, so a bare ESC[r selects the whole screen.
    std::vector<long> params(1, 0);
    size_t j = i + 2;
    for (; j < size && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';'); ++j) {
      if (bytes[j] == ';') {
        params.push_back(0);
      } else if (params.back() < 100000) {
        params.back() = params.back() * 10 + (bytes[j] - '0');
      }
    }
    if (j + 1 < size && bytes[j] == '!' && bytes[j + 1] == 'p') {  // soft reset
      top = 1;
      bottom = 0;
    }
    // Private sequences such as ESC[?1r end up here too, since the scan stops at the question
    // mark.
    if (j >= size || bytes[j] != 'r') {
      continue;
    }
    const long first = params[0] == 0 ? 1 : params[0];
    long last = params.size() < 2 || params[1] == 0 ? rows : params[1];
    if (last > rows) {
      last = rows;
    }
    // ESC[5;5r, for one, keeps the region set earlier.
    if (first >= last) {
      continue;  // ignored by the terminal
    }
    top = static_cast<int>(first);
    bottom = last == rows ? 0 : static_cast<int>(last);
  }
  return {top, bottom};
}

std::string TerminalResult::Line(int row) const {
  if (row < 1 || row > static_cast<int>(screen.size())) {
    throw std::out_of_range("harness: no line " + std::to_string(row));
  }
  return LineOf(screen[row - 1]);
}

const Cell& TerminalResult::At(int row, int col) const {
  // The row is checked first because the column check reads that row's size.
  if (row < 1 || row > static_cast<int>(screen.size()) || col < 1 ||
      col > static_cast<int>(screen[row - 1].size())) {
    throw std::out_of_range("harness: no cell " + std::to_string(row) + "," + std::to_string(col));
  }
  return screen[row - 1][col - 1];
}

std::string TerminalResult::Text() const { return TextOf(screen); }

}  // namespace harness
