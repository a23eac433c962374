// The terminal's capabilities: one table of terminfo capabilities, read by one loop from an
// entry that unibilium reads from the file found here, and formatted by unibilium.
#include "host/terminal/capabilities.h"

// unibilium's header declares its functions for C alone.
extern "C" {
#include <unibilium.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace quelb {
namespace {

// What the console does with a string capability: writes it as it stands, or formats the
// numbers of a line, a column or a colour into it.
enum class Parameters { kNone, kNumbers };

struct StringCapability {
  unibi_string name;
  Parameters parameters;
  std::string TerminalSequences::*field;
};

constexpr StringCapability kStringCapabilities[] = {
    {unibi_clear_screen, Parameters::kNone, &TerminalSequences::clear},
    {unibi_cursor_address, Parameters::kNumbers, &TerminalSequences::cursorAddress},
    {unibi_change_scroll_region, Parameters::kNumbers, &TerminalSequences::scrollRegion},
    {unibi_save_cursor, Parameters::kNone, &TerminalSequences::saveCursor},
    {unibi_restore_cursor, Parameters::kNone, &TerminalSequences::restoreCursor},
    {unibi_cursor_invisible, Parameters::kNone, &TerminalSequences::hideCursor},
    {unibi_cursor_normal, Parameters::kNone, &TerminalSequences::showCursor},
    {unibi_exit_attribute_mode, Parameters::kNone, &TerminalSequences::plain},
    {unibi_set_a_foreground, Parameters::kNumbers, &TerminalSequences::foreground},
    {unibi_set_a_background, Parameters::kNumbers, &TerminalSequences::background},
    {unibi_enter_bold_mode, Parameters::kNone, &TerminalSequences::bold},
    {unibi_enter_blink_mode, Parameters::kNone, &TerminalSequences::blink},
    {unibi_enter_underline_mode, Parameters::kNone, &TerminalSequences::underline},
    {unibi_bell, Parameters::kNone, &TerminalSequences::ring},
    {unibi_clr_eol, Parameters::kNone, &TerminalSequences::clearToEnd},
    {unibi_delete_line, Parameters::kNone, &TerminalSequences::deleteLine},
    {unibi_insert_line, Parameters::kNone, &TerminalSequences::insertLine},
    {unibi_user7, Parameters::kNone, &TerminalSequences::cursorQuery},
};

struct NumberCapability {
  unibi_numeric name;
  int TerminalSequences::*field;
};

constexpr NumberCapability kNumberCapabilities[] = {
    {unibi_max_colors, &TerminalSequences::colours},
    {unibi_columns, &TerminalSequences::width},
    {unibi_lines, &TerminalSequences::height},
};

constexpr char kStandardCursorQuery[] = "\033[6n";

// A sequence without its padding ($<...>).
std::string WithoutPadding(const char* sequence) {
  std::string out;
  for (const char* at = sequence; *at != '\0'; ++at) {
    if (at[0] == '$' && at[1] == '<') {
      const char* end = std::strchr(at, '>');
      if (end != nullptr) {
        at = end;
        continue;
      }
    }
    out += *at;
  }
  return out;
}

// The widest field a sequence may ask for. The C library pads a field a character at a time,
// so a crafted width of two thousand million stalls each formatting for seconds; terminals ask
// for two or three digits.
constexpr long kWidestField = 999;

// unibilium's stack holds this many values and drops a push beyond them, which could leave a
// zero where a constant divisor was meant.
constexpr int kStackDepth = 123;

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The number written at `at`, or `limit` + 1 for any larger one; `at` moves past its digits.
long ReadDigits(const char*& at, long limit) {
  long value = 0;
  for (; IsDigit(*at); ++at) value = std::min(value * 10 + (*at - '0'), limit + 1);
  return value;
}

// A printf-like conversion after its '%' (%d, %02d, %:-3x, %s, ...): whether it formats a
// number within the widest field. `at` moves past it, or past its first character when it is
// none (unibilium then writes those two characters as they stand).
bool ReadPrintfConversion(const char*& at) {
  const char* read = at;
  if (*read == ':') ++read;
  while (*read != '\0' && std::strchr("# 0+-", *read) != nullptr) ++read;
  const long width = ReadDigits(read, kWidestField);
  long precision = 0;
  if (read[0] == '.' && IsDigit(read[1])) precision = ReadDigits(++read, kWidestField);
  if (*read == '\0' || std::strchr("doxXs", *read) == nullptr) {
    ++at;
    return true;
  }
  at = read + 1;
  return *read != 's' && width <= kWidestField && precision <= kWidestField;
}

// What an operation does, as far as formatting numbers safely goes.
enum class Operation { kOther, kPush, kPushPositiveConstant, kDivide, kUnsafe };

// The operation after a '%', read exactly as unibilium's formatting reads it; `at` moves past it.
Operation ReadOperation(const char*& at) {
  const char code = *at;
  if (code == '\0') return Operation::kOther;  // a '%' at the end is written as it stands
  if (IsDigit(code) || std::strchr(":# .doxX", code) != nullptr) {
    return ReadPrintfConversion(at) ? Operation::kOther : Operation::kUnsafe;
  }
  ++at;
  switch (code) {
    case 's':  // a parameter as a string
    case 'l':  // a parameter's length as a string
      return Operation::kUnsafe;
    case '/':
    case 'm':
      return Operation::kDivide;
    case 'p':
      if (*at < '1' || *at > '9') return Operation::kOther;
      ++at;
      return Operation::kPush;
    case 'P':
    case 'g':
      if (!IsLetter(*at)) return Operation::kOther;
      ++at;
      return code == 'g' ? Operation::kPush : Operation::kOther;
    case '\'':
      if (at[0] == '\0' || at[1] != '\'') return Operation::kOther;
      at += 2;
      return Operation::kPushPositiveConstant;  // a character, never NUL
    case '{': {
      const char* digits = at;
      const long value = ReadDigits(digits, INT_MAX);
      if (digits == at || *digits != '}') return Operation::kOther;
      at = digits + 1;
      return value >= 1 && value <= INT_MAX ? Operation::kPushPositiveConstant : Operation::kPush;
    }
    default:
      return std::strchr("+-*&|^=<>AO!~", code) != nullptr ? Operation::kPush : Operation::kOther;
  }
}

// Whether unibilium formats `sequence`, given numbers, as numbers and without a fault of its
// own: no string operation on a number, a division (%/, %m) only by a constant above zero
// pushed just before it (no branch can land between the two), no field too wide, and no more
// pushes than its stack holds.
bool FormatsAsNumbers(const char* sequence) {
  int pushes = 0;
  bool positiveConstantOnTop = false;
  for (const char* at = sequence; *at != '\0';) {
    if (*at++ != '%') {
      positiveConstantOnTop = false;
      continue;
    }
    const Operation operation = ReadOperation(at);
    if (operation == Operation::kUnsafe) return false;
    if (operation == Operation::kDivide && !positiveConstantOnTop) return false;
    if (operation != Operation::kOther && ++pushes >= kStackDepth) return false;
    positiveConstantOnTop = operation == Operation::kPushPositiveConstant;
  }
  return true;
}

// Formats with unibilium, which says how long the whole sequence is when it does not fit.
// terminfo's own library sends a NUL of %c as 0200, which ends no C string; so does this.
void AppendFormatted(std::string& out, const std::string& sequence, int first, int second) {
  const auto format = [&](char* into, size_t size) {
    unibi_var_t parameters[9] = {};
    parameters[0] = unibi_var_from_num(first);
    parameters[1] = unibi_var_from_num(second);
    return unibi_run(sequence.c_str(), parameters, into, size);
  };
  const size_t start = out.size();
  char buffer[64];
  const size_t length = format(buffer, sizeof buffer);
  if (length <= sizeof buffer) {
    out.append(buffer, length);
  } else {
    out.resize(start + length);
    format(out.data() + start, length);
  }
  std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '\0', '\200');
}

// What a directory holds for a terminal's name.
struct EntryFile {
  unibi_term* entry = nullptr;  // the entry, when a regular file there reads as one
  bool found = false;           // whether a regular file is there
};

// The entry in a file that is a regular file. It is opened without waiting and looked at once
// open, so that a FIFO, a device or a directory put in its place, even while it is looked up,
// is no entry and cannot hold the run.
EntryFile ReadEntryFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat status {};
  EntryFile file;
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    file = {unibi_from_fd(fd), true};
  }
  close(fd);
  return file;
}

// The path of a terminal's entry in a directory, under `letter`. Appended piece by piece: g++
// 12 at -O3 takes a literal put in front of a string for an overlapping copy (-Wrestrict, a
// false alarm).
std::string EntryPath(const std::string& directory, std::string_view letter,
                      std::string_view term) {
  std::string path = directory;
  path += '/';
  path += letter;
  path += '/';
  path += term;
  return path;
}

// The entry's file in a directory: under the name's first letter, else under that letter's two
// hexadecimal digits, as some systems keep them.
EntryFile ReadEntryIn(const std::string& directory, std::string_view term) {
  const EntryFile file = ReadEntryFile(EntryPath(directory, term.substr(0, 1), term));
  if (file.found) return file;
  constexpr std::string_view kDigits = "0123456789abcdef";
  const auto letter = static_cast<unsigned char>(term[0]);
  const char digits[2] = {kDigits[letter >> 4U], kDigits[letter & 0xFU]};
  return ReadEntryFile(EntryPath(directory, {digits, 2}, term));
}

// $TERM's entry from the first directory that holds it; none for a name that is no file name.
unibi_term* FindEntry(std::string_view term) {
  if (term.starts_with('.') || term.find('/') != std::string_view::npos) return nullptr;
  for (const TerminfoDirectory& directory : TerminfoDirectories(
           getenv("TERMINFO"), getenv("HOME"), getenv("TERMINFO_DIRS"), unibi_terminfo_dirs)) {
    const EntryFile file = ReadEntryIn(directory.path, term);
    if (file.entry != nullptr || (file.found && directory.lastIfFound)) return file.entry;
  }
  return nullptr;
}

}  // namespace

std::vector<TerminfoDirectory> TerminfoDirectories(const char* terminfo, const char* home,
                                                   const char* terminfoDirs,
                                                   std::string_view builtInDirectories) {
  std::vector<TerminfoDirectory> directories;
  if (terminfo != nullptr) directories.push_back({terminfo, false});
  if (home != nullptr) directories.push_back({std::string(home) + "/.terminfo", true});
  std::string_view list = terminfoDirs != nullptr ? terminfoDirs : builtInDirectories;
  while (!list.empty()) {
    const size_t end = std::min(list.find(':'), list.size());
    if (end > 0) directories.push_back({std::string(list.substr(0, end)), true});
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return directories;
}

TerminalSequences ReadCapabilities(const unibi_term& entry) {
  // A generic entry (TERM=unknown, dialup) or a printing terminal's names no screen to draw
  // on; terminfo's own library refuses both, and the terminal is taken for one it does not know.
  if (unibi_get_bool(&entry, unibi_generic_type) != 0 ||
      unibi_get_bool(&entry, unibi_hard_copy) != 0) {
    return StandardSequences();
  }
  TerminalSequences terminal;
  for (const StringCapability& capability : kStringCapabilities) {
    const char* value = unibi_get_str(&entry, capability.name);
    std::string sequence = value == nullptr ? "" : WithoutPadding(value);
    if (capability.parameters == Parameters::kNumbers && !FormatsAsNumbers(sequence.c_str())) {
      sequence.clear();
    }
    terminal.*capability.field = std::move(sequence);
  }
  for (const NumberCapability& capability : kNumberCapabilities) {
    terminal.*capability.field = std::max(unibi_get_num(&entry, capability.name), 0);
  }
  terminal.wrapsAtOnce = unibi_get_bool(&entry, unibi_auto_right_margin) != 0 &&
                         unibi_get_bool(&entry, unibi_eat_newline_glitch) == 0;
  if (!Has(terminal.cursorQuery)) terminal.cursorQuery = kStandardCursorQuery;
  return terminal;
}

// Built by initializers rather than assigned member by member: g++ 12 at -O3 takes the
// assignments of short literals for overlapping copies (-Wrestrict, a false alarm).
TerminalSequences StandardSequences() {
  return {
      .clear = "\033[H\033[2J",
      .cursorAddress = "\033[%i%p1%d;%p2%dH",
      .scrollRegion = "\033[%i%p1%d;%p2%dr",
      .saveCursor = "\0337",
      .restoreCursor = "\0338",
      .hideCursor = "\033[?25l",
      .showCursor = "\033[?25h",
      .plain = "\033[m",
      .foreground = "\033[3%p1%dm",
      .background = "\033[4%p1%dm",
      .bold = "\033[1m",
      .blink = "\033[5m",
      .underline = "\033[4m",
      .ring = "\a",
      .clearToEnd = "\033[K",
      .deleteLine = "\033[M",
      .insertLine = "\033[L",
      .cursorQuery = kStandardCursorQuery,
  };
}

TerminalSequences LookUpTerminal() {
  // Without a name there is nothing to look up: the database is not even searched.
  const char* name = getenv("TERM");
  if (name == nullptr || *name == '\0') return StandardSequences();
  unibi_term* entry = FindEntry(name);
  if (entry == nullptr) return StandardSequences();
  TerminalSequences terminal = ReadCapabilities(*entry);
  unibi_destroy(entry);
  return terminal;
}

void AppendMoveTo(std::string& out, const TerminalSequences& terminal, int line, int column) {
  AppendFormatted(out, terminal.cursorAddress, line - 1, column - 1);
}

void AppendScrollRegion(std::string& out, const TerminalSequences& terminal, int top, int bottom) {
  AppendFormatted(out, terminal.scrollRegion, top - 1, bottom - 1);
}

void AppendColour(std::string& out, const std::string& sequence, int colour) {
  if (Has(sequence)) AppendFormatted(out, sequence, colour, 0);
}

Rendition RenditionOf(int colour, int terminalColours) {
  constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  const bool bright = colour % 16 >= 8;
  const bool sixteen = terminalColours >= 16;
  return {kAnsiOfPc[colour % 8] + (bright && sixteen ? 8 : 0), bright && !sixteen, colour >= 16};
}

}  // namespace quelb
