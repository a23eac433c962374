// The terminal's capabilities: one table of terminfo names, read by one loop.
#include "host/terminal/capabilities.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace quelb {
namespace {

// terminfo's names are at most five characters; fixed rows keep the table free of
// relocations at load time.
struct StringCapability {
  char name[6];
  std::string TerminalSequences::*field;
};

constexpr StringCapability kStringCapabilities[] = {
    {"clear", &TerminalSequences::clear},      {"cup", &TerminalSequences::cursorAddress},
    {"csr", &TerminalSequences::scrollRegion}, {"sc", &TerminalSequences::saveCursor},
    {"rc", &TerminalSequences::restoreCursor}, {"civis", &TerminalSequences::hideCursor},
    {"cnorm", &TerminalSequences::showCursor}, {"sgr0", &TerminalSequences::plain},
    {"setaf", &TerminalSequences::foreground}, {"setab", &TerminalSequences::background},
    {"bold", &TerminalSequences::bold},        {"blink", &TerminalSequences::blink},
    {"smul", &TerminalSequences::underline},   {"bel", &TerminalSequences::ring},
    {"el", &TerminalSequences::clearToEnd},    {"dl1", &TerminalSequences::deleteLine},
    {"il1", &TerminalSequences::insertLine},   {"u7", &TerminalSequences::cursorQuery},
};

struct NumberCapability {
  char name[7];
  int TerminalSequences::*field;
};

constexpr NumberCapability kNumberCapabilities[] = {
    {"colors", &TerminalSequences::colours},
    {"cols", &TerminalSequences::width},
    {"lines", &TerminalSequences::height},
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

// terminfo's low-level interface, bound when its library is loaded.
struct Terminfo {
  int (*setupterm)(const char*, int, int*) = nullptr;
  char* (*tigetstr)(const char*) = nullptr;
  int (*tigetnum)(const char*) = nullptr;
  int (*tigetflag)(const char*) = nullptr;
  char* (*tiparm)(const char*, ...) = nullptr;
};
Terminfo terminfo;

template <typename Function>
bool Bind(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));  // NOLINT
  return function != nullptr;
}

bool LoadTerminfo() {
  for (const char* name : {"libtinfo.so.6", "libncursesw.so.6", "libncurses.so.6"}) {
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) continue;
    if (Bind(library, "setupterm", terminfo.setupterm) &&
        Bind(library, "tigetstr", terminfo.tigetstr) &&
        Bind(library, "tigetnum", terminfo.tigetnum) &&
        Bind(library, "tigetflag", terminfo.tigetflag) &&
        Bind(library, "tiparm", terminfo.tiparm)) {
      return true;
    }
    dlclose(library);
  }
  return false;
}

class TerminfoSource final : public CapabilitySource {
 public:
  const char* String(const char* name) override {
    const char* value = terminfo.tigetstr(name);
    if (value == reinterpret_cast<const char*>(-1)) return nullptr;  // NOLINT: terminfo's mark
    return value;
  }
  int Number(const char* name) override { return terminfo.tigetnum(name); }
  bool Flag(const char* name) override { return terminfo.tigetflag(name) > 0; }
};

const char* FormatWithTerminfo(const char* sequence, int first, int second) {
  return terminfo.tiparm(sequence, first, second);
}

// The parameters of the standard sequences: %i (count from 1), %p1 or %p2, then %d, which
// is all that those sequences use.
void AppendStandardFormatted(std::string& out, const std::string& sequence, int first, int second) {
  int value = 0;
  int base = 0;
  for (size_t at = 0; at < sequence.size(); ++at) {
    if (sequence[at] != '%') {
      out += sequence[at];
      continue;
    }
    if (++at == sequence.size()) break;
    const char code = sequence[at];
    if (code == 'i') base = 1;
    if (code == 'p' && at + 1 < sequence.size()) value = sequence[++at] == '1' ? first : second;
    if (code == 'd') out += std::to_string(value + base);
    if (code == '%') out += '%';
  }
}

// A sequence that cannot be formatted gives nothing.
void AppendFormatted(std::string& out, const TerminalSequences& terminal,
                     const std::string& sequence, int first, int second) {
  if (terminal.format == nullptr) {
    AppendStandardFormatted(out, sequence, first, second);
    return;
  }
  const char* formatted = terminal.format(sequence.c_str(), first, second);
  if (formatted != nullptr) out += formatted;
}

}  // namespace

TerminalSequences ReadCapabilities(CapabilitySource& source, FormatSequence format) {
  TerminalSequences terminal;
  for (const StringCapability& capability : kStringCapabilities) {
    const char* value = source.String(capability.name);
    terminal.*capability.field = value == nullptr ? "" : WithoutPadding(value);
  }
  for (const NumberCapability& capability : kNumberCapabilities) {
    terminal.*capability.field = std::max(source.Number(capability.name), 0);
  }
  terminal.wrapsAtOnce = source.Flag("am") && !source.Flag("xenl");
  if (!Has(terminal.cursorQuery)) terminal.cursorQuery = kStandardCursorQuery;
  terminal.format = format;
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
  // Without a name terminfo has nothing to look up, so its library is not even loaded.
  const char* name = getenv("TERM");
  if (name == nullptr || *name == '\0' || !LoadTerminfo()) return StandardSequences();
  int status = 0;
  if (terminfo.setupterm(name, 1, &status) != 0) return StandardSequences();
  TerminfoSource source;
  return ReadCapabilities(source, FormatWithTerminfo);
}

void AppendMoveTo(std::string& out, const TerminalSequences& terminal, int line, int column) {
  AppendFormatted(out, terminal, terminal.cursorAddress, line - 1, column - 1);
}

void AppendScrollRegion(std::string& out, const TerminalSequences& terminal, int top, int bottom) {
  AppendFormatted(out, terminal, terminal.scrollRegion, top - 1, bottom - 1);
}

void AppendColour(std::string& out, const TerminalSequences& terminal, const std::string& sequence,
                  int colour) {
  if (Has(sequence)) AppendFormatted(out, terminal, sequence, colour, 0);
}

Rendition RenditionOf(int colour, int terminalColours) {
  constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  const bool bright = colour % 16 >= 8;
  const bool sixteen = terminalColours >= 16;
  return {kAnsiOfPc[colour % 8] + (bright && sixteen ? 8 : 0), bright && !sixteen, colour >= 16};
}

}  // namespace quelb
