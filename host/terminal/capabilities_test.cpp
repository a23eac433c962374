// The capabilities as the console reads them, held to the system's terminfo entries of
// terminals whose sequences are known and to entries compiled here by tic from terminfo's own
// names; the formatting of their parameters, and entries crafted or corrupt.
#include "host/terminal/capabilities.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

extern "C" {
#include <unibilium.h>
}

namespace quelb {
namespace {

using Entry = std::unique_ptr<unibi_term, decltype(&unibi_destroy)>;

Entry SystemEntry(const char* name) { return {unibi_from_term(name), unibi_destroy}; }

// An entry with no capability at all, which a test fills in.
Entry EmptyEntry() { return {unibi_dummy(), unibi_destroy}; }

// A terminfo database of the test's own, compiled by tic from terminfo's source text.
class CompiledEntries {
 public:
  explicit CompiledEntries(const std::string& source) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quelb-terminfo-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    dir_ = pattern;
    std::ofstream(dir_ + "/entries.src") << source;
    const std::string tic = "tic -x -o '" + dir_ + "' '" + dir_ + "/entries.src'";
    compiled_ = std::system(tic.c_str()) == 0;
  }
  CompiledEntries(const CompiledEntries&) = delete;
  CompiledEntries& operator=(const CompiledEntries&) = delete;
  ~CompiledEntries() {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

  [[nodiscard]] bool Compiled() const { return compiled_; }
  [[nodiscard]] Entry Read(const std::string& name) const {
    return {unibi_from_file((dir_ + "/" + name.front() + "/" + name).c_str()), unibi_destroy};
  }

 private:
  std::string dir_;
  bool compiled_ = false;
};

// What the console sends for each capability it reads, by terminfo's name, the sequences with
// parameters formatted for line 12, column 40, lines 1 to 24 and colours 3 and 4.
std::vector<std::pair<std::string, std::string>> Sent(const TerminalSequences& t) {
  std::string cup;
  AppendMoveTo(cup, t, 12, 40);
  std::string csr;
  AppendScrollRegion(csr, t, 1, 24);
  std::string setaf;
  AppendColour(setaf, t.foreground, 3);
  std::string setab;
  AppendColour(setab, t.background, 4);
  return {{"clear", t.clear},
          {"cup", cup},
          {"csr", csr},
          {"sc", t.saveCursor},
          {"rc", t.restoreCursor},
          {"civis", t.hideCursor},
          {"cnorm", t.showCursor},
          {"sgr0", t.plain},
          {"setaf", setaf},
          {"setab", setab},
          {"bold", t.bold},
          {"blink", t.blink},
          {"smul", t.underline},
          {"bel", t.ring},
          {"el", t.clearToEnd},
          {"dl1", t.deleteLine},
          {"il1", t.insertLine},
          {"u7", t.cursorQuery},
          {"colors", std::to_string(t.colours)},
          {"cols", std::to_string(t.width)},
          {"lines", std::to_string(t.height)},
          {"wraps", t.wrapsAtOnce ? "yes" : "no"}};
}

void ExpectSent(const TerminalSequences& terminal,
                const std::vector<std::pair<std::string, std::string>>& want,
                const std::string& term) {
  const auto got = Sent(terminal);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].first, want[i].first);
    EXPECT_EQ(got[i].second, want[i].second) << term << ": " << want[i].first;
  }
}

// The sequences of these terminals as their own manuals give them, and as ncurses-base's
// entries hold them (vt100's padding stripped; an absent capability sends nothing, and the
// cursor is asked the standard way where u7 is absent).
TEST(ReadCapabilities, TheSystemsEntriesGiveTheirTerminalsSequences) {
  const struct {
    const char* term;
    std::vector<std::pair<std::string, std::string>> sent;
  } cases[] = {
      {"xterm",
       {{"clear", "\033[H\033[2J"},
        {"cup", "\033[12;40H"},
        {"csr", "\033[1;24r"},
        {"sc", "\0337"},
        {"rc", "\0338"},
        {"civis", "\033[?25l"},
        {"cnorm", "\033[?12l\033[?25h"},
        {"sgr0", "\033(B\033[m"},
        {"setaf", "\033[33m"},
        {"setab", "\033[44m"},
        {"bold", "\033[1m"},
        {"blink", "\033[5m"},
        {"smul", "\033[4m"},
        {"bel", "\a"},
        {"el", "\033[K"},
        {"dl1", "\033[M"},
        {"il1", "\033[L"},
        {"u7", "\033[6n"},
        {"colors", "8"},
        {"cols", "80"},
        {"lines", "24"},
        {"wraps", "no"}}},
      {"xterm-256color",
       {{"clear", "\033[H\033[2J"},
        {"cup", "\033[12;40H"},
        {"csr", "\033[1;24r"},
        {"sc", "\0337"},
        {"rc", "\0338"},
        {"civis", "\033[?25l"},
        {"cnorm", "\033[?12l\033[?25h"},
        {"sgr0", "\033(B\033[m"},
        {"setaf", "\033[33m"},
        {"setab", "\033[44m"},
        {"bold", "\033[1m"},
        {"blink", "\033[5m"},
        {"smul", "\033[4m"},
        {"bel", "\a"},
        {"el", "\033[K"},
        {"dl1", "\033[M"},
        {"il1", "\033[L"},
        {"u7", "\033[6n"},
        {"colors", "256"},
        {"cols", "80"},
        {"lines", "24"},
        {"wraps", "no"}}},
      {"screen",
       {{"clear", "\033[H\033[J"},
        {"cup", "\033[12;40H"},
        {"csr", "\033[1;24r"},
        {"sc", "\0337"},
        {"rc", "\0338"},
        {"civis", "\033[?25l"},
        {"cnorm", "\033[34h\033[?25h"},
        {"sgr0", "\033[m\017"},
        {"setaf", "\033[33m"},
        {"setab", "\033[44m"},
        {"bold", "\033[1m"},
        {"blink", "\033[5m"},
        {"smul", "\033[4m"},
        {"bel", "\a"},
        {"el", "\033[K"},
        {"dl1", "\033[M"},
        {"il1", "\033[L"},
        {"u7", "\033[6n"},
        {"colors", "8"},
        {"cols", "80"},
        {"lines", "24"},
        {"wraps", "no"}}},
      {"linux",
       {{"clear", "\033[H\033[J"},
        {"cup", "\033[12;40H"},
        {"csr", "\033[1;24r"},
        {"sc", "\0337"},
        {"rc", "\0338"},
        {"civis", "\033[?25l\033[?1c"},
        {"cnorm", "\033[?25h\033[?0c"},
        {"sgr0", "\033[m\017"},
        {"setaf", "\033[33m"},
        {"setab", "\033[44m"},
        {"bold", "\033[1m"},
        {"blink", "\033[5m"},
        {"smul", "\033[4m"},
        {"bel", "\a"},
        {"el", "\033[K"},
        {"dl1", "\033[M"},
        {"il1", "\033[L"},
        {"u7", "\033[6n"},
        {"colors", "8"},
        {"cols", "0"},
        {"lines", "0"},
        {"wraps", "no"}}},
      {"vt100",
       {{"clear", "\033[H\033[J"},
        {"cup", "\033[12;40H"},
        {"csr", "\033[1;24r"},
        {"sc", "\0337"},
        {"rc", "\0338"},
        {"civis", ""},
        {"cnorm", ""},
        {"sgr0", "\033[m\017"},
        {"setaf", ""},
        {"setab", ""},
        {"bold", "\033[1m"},
        {"blink", "\033[5m"},
        {"smul", "\033[4m"},
        {"bel", "\a"},
        {"el", "\033[K"},
        {"dl1", ""},
        {"il1", ""},
        {"u7", "\033[6n"},
        {"colors", "0"},
        {"cols", "80"},
        {"lines", "24"},
        {"wraps", "no"}}},
  };
  for (const auto& c : cases) {
    const Entry entry = SystemEntry(c.term);
    ASSERT_NE(entry, nullptr) << "no terminfo entry for " << c.term << " (Debian ncurses-base)";
    ExpectSent(ReadCapabilities(*entry), c.sent, c.term);
  }
}

// Every capability told apart by its terminfo name, as tic reads that name, so that the
// program's table cannot name another capability unseen.
TEST(ReadCapabilities, EachCapabilityByTerminfosName) {
  const CompiledEntries entries(
      "every-capability|each capability told apart,\n"
      "\tam, colors#256, cols#132, lines#43,\n"
      "\tclear=<clear>, cup=<cup %p1%d %p2%d>, csr=<csr %p1%d %p2%d>, sc=<sc>, rc=<rc>,\n"
      "\tcivis=<civis>, cnorm=<cnorm>, sgr0=<sgr0>, setaf=<setaf %p1%d>,\n"
      "\tsetab=<setab %p1%d>, bold=<bold>, blink=<blink>, smul=<smul>, bel=<bel>,\n"
      "\tel=<el>, dl1=<dl1>, il1=<il1>, u7=<u7>,\n");
  ASSERT_TRUE(entries.Compiled()) << "tic (Debian ncurses-bin) did not compile the entry";
  const Entry entry = entries.Read("every-capability");
  ASSERT_NE(entry, nullptr);
  ExpectSent(
      ReadCapabilities(*entry),
      {{"clear", "<clear>"},   {"cup", "<cup 11 39>"}, {"csr", "<csr 0 23>"}, {"sc", "<sc>"},
       {"rc", "<rc>"},         {"civis", "<civis>"},   {"cnorm", "<cnorm>"},  {"sgr0", "<sgr0>"},
       {"setaf", "<setaf 3>"}, {"setab", "<setab 4>"}, {"bold", "<bold>"},    {"blink", "<blink>"},
       {"smul", "<smul>"},     {"bel", "<bel>"},       {"el", "<el>"},        {"dl1", "<dl1>"},
       {"il1", "<il1>"},       {"u7", "<u7>"},         {"colors", "256"},     {"cols", "132"},
       {"lines", "43"},        {"wraps", "yes"}},
      "every-capability");
}

TEST(ReadCapabilities, WrapsAtOnceOnlyWithAutomaticMarginsAndNoWait) {
  const struct {
    bool am;
    bool xenl;
    bool wrapsAtOnce;
  } cases[] = {
      {false, false, false}, {true, false, true}, {true, true, false}, {false, true, false}};
  for (const auto& c : cases) {
    const Entry entry = EmptyEntry();
    unibi_set_bool(entry.get(), unibi_auto_right_margin, c.am ? 1 : 0);
    unibi_set_bool(entry.get(), unibi_eat_newline_glitch, c.xenl ? 1 : 0);
    EXPECT_EQ(ReadCapabilities(*entry).wrapsAtOnce, c.wrapsAtOnce) << c.am << c.xenl;
  }
}

TEST(ReadCapabilities, AnEntryWithoutACapabilityLeavesItEmpty) {
  const Entry entry = EmptyEntry();
  unibi_set_str(entry.get(), unibi_cursor_address, "\033[%i%p1%d;%p2%dH");
  const TerminalSequences t = ReadCapabilities(*entry);
  EXPECT_TRUE(Addressable(t));
  EXPECT_FALSE(Has(t.scrollRegion));
  EXPECT_FALSE(Has(t.blink));
  EXPECT_EQ(t.colours, 0) << "a number the terminal has not is 0";
  EXPECT_EQ(t.cursorQuery, "\033[6n") << "every terminal is asked the standard way";
  EXPECT_FALSE(Addressable(ReadCapabilities(*EmptyEntry())));
}

// terminfo's own library refuses such entries, and the terminal is taken for one it does not
// know: the standard sequences.
TEST(ReadCapabilities, AGenericOrPrintingTerminalGetsTheStandardSequences) {
  for (const unibi_boolean flag : {unibi_generic_type, unibi_hard_copy}) {
    const Entry entry = EmptyEntry();
    unibi_set_bool(entry.get(), flag, 1);
    unibi_set_str(entry.get(), unibi_clear_screen, "<clear>");
    ExpectSent(ReadCapabilities(*entry), Sent(StandardSequences()), unibi_name_bool(flag));
  }
  const Entry unknown = SystemEntry("unknown");
  ASSERT_NE(unknown, nullptr) << "no terminfo entry for unknown (Debian ncurses-term)";
  EXPECT_EQ(ReadCapabilities(*unknown).clear, "\033[H\033[2J") << "TERM=unknown is generic";
}

TEST(ReadCapabilities, PaddingIsStrippedOnce) {
  const Entry entry = EmptyEntry();
  unibi_set_str(entry.get(), unibi_clear_screen, "\033[H\033[J$<50>");
  unibi_set_str(entry.get(), unibi_bell, "$<100/>\a$<5*>");
  unibi_set_str(entry.get(), unibi_clr_eol, "$<unclosed");
  unibi_set_str(entry.get(), unibi_cursor_address, "\033[%i%p1%d;%p2%dH$<5>");
  const TerminalSequences t = ReadCapabilities(*entry);
  EXPECT_EQ(t.clear, "\033[H\033[J");
  EXPECT_EQ(t.ring, "\a");
  EXPECT_EQ(t.clearToEnd, "$<unclosed") << "only a closed padding is padding";
  std::string out;
  AppendMoveTo(out, t, 2, 3);
  EXPECT_EQ(out, "\033[2;3H");
}

// What an entry whose setaf is `setaf` makes of colour 12: whether its sequence is read, and the
// bytes formatted.
struct Foreground {
  bool read = false;
  std::string sent;
};
Foreground ForegroundTwelveOf(const char* setaf) {
  const Entry entry = EmptyEntry();
  unibi_set_str(entry.get(), unibi_set_a_foreground, setaf);
  const TerminalSequences t = ReadCapabilities(*entry);
  Foreground foreground{Has(t.foreground), ""};
  AppendColour(foreground.sent, t.foreground, 12);
  return foreground;
}

// A sequence with parameters is absent unless it formats them as numbers without a fault:
// a string conversion of a number crashed terminfo's own library, a division by zero crashes
// unibilium's, and a huge field stalls the C library's.
TEST(ReadCapabilities, ASequenceThatCannotFormatItsNumbersSafelyIsAbsent) {
  const struct {
    const char* setaf;
    const char* sent;  // for colour 12; null: absent
  } cases[] = {
      {"\033[3%p1%sm", nullptr},
      {"\033[3%p1%:-3sm", nullptr},
      {"\033[3%p1%10.2sm", nullptr},
      {"%p1%l%d", nullptr},
      {"%p1%{0}%/%d", nullptr},
      {"%p1%p2%m%d", nullptr},
      {"%p1%{4}%{0}%/%d", nullptr},
      {"%p1%?%p1%t%{5}%e%{0}%;%/%d", nullptr},
      {"%{2147483648}%{4294967295}%/%d", nullptr},
      {"%p1%{2147483647}%/%d", "0"},
      {"%p1%2000000000d", nullptr},
      {"%p1%.2000000000d", nullptr},
      {"\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", "\033[94m"},
      {"%p1%{10}%/%{16}%*%p1%{10}%m%+%c", "\022"},
      {"%p1%'P'%m%' '%+%c", ","},
      {"%p1%03d%%%'s'%c", "012%s"},
      {"%p1%x %p1%X %p1%o %p1%#x %p1%:+d", "c C 14 0xc +12"},
      {"%p1%d%", "12%"},
      {"%p1%p", "%p"},
  };
  for (const auto& c : cases) {
    const Foreground foreground = ForegroundTwelveOf(c.setaf);
    EXPECT_EQ(foreground.read, c.sent != nullptr) << c.setaf;
    EXPECT_EQ(foreground.sent, c.sent == nullptr ? "" : c.sent) << c.setaf;
  }
}

// The widest field formatted is three digits wide, as wide as any terminal asks, as a width
// or as a precision; four digits are refused.
TEST(ReadCapabilities, AFieldOf999IsFormattedAndOneOf1000Refused) {
  const struct {
    const char* setaf;
    bool formatted;
  } cases[] = {
      {"%p1%999d", true},    {"%p1%.999d", true},    {"%p1%1000d", false},
      {"%p1%.1000d", false}, {"%p1%5.1000d", false},
  };
  for (const auto& c : cases) {
    const Foreground foreground = ForegroundTwelveOf(c.setaf);
    EXPECT_EQ(foreground.read, c.formatted) << c.setaf;
    EXPECT_EQ(!foreground.sent.empty(), c.formatted) << c.setaf;
  }
}

// More pushes than unibilium's stack holds are dropped, so that a constant divisor could be
// one of them and a zero left on top.
TEST(ReadCapabilities, ASequenceThatOverflowsTheStackIsAbsent) {
  std::string fills;
  for (int i = 0; i < 123; ++i) fills += "%{0}";
  const Entry entry = EmptyEntry();
  const std::string cup = fills + "%p1%{5}%/%d";
  unibi_set_str(entry.get(), unibi_cursor_address, cup.c_str());
  EXPECT_FALSE(Addressable(ReadCapabilities(*entry)));
}

// Sequences made of terminfo's operations in any order, numbers and constants of every kind
// among them: each is either absent or formatted, never a crash.
TEST(ReadCapabilities, AnySequenceIsFormattedOrAbsent) {
  const char* pieces[] = {"%p1",  "%p2", "%p9", "%{0}", "%{7}", "%{2147483648}",
                          "%'a'", "%/",  "%m",  "%+",   "%-",   "%*",
                          "%d",   "%c",  "%s",  "%l",   "%?",   "%t",
                          "%e",   "%;",  "%i",  "%!",   "%~",   "%Pa",
                          "%ga",  "%PZ", "%gZ", "%3d",  "%:-",  "%.",
                          "%",    "x",   ";",   "%%",   "%'",   "%{",
                          "}",    "'",   "%A",  "%O"};
  uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1103515245U + 12345U;
    return seed >> 16;
  };
  int formatted = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string sequence;
    for (uint32_t n = next() % 12 + 1; n > 0; --n) sequence += pieces[next() % std::size(pieces)];
    const Entry entry = EmptyEntry();
    unibi_set_str(entry.get(), unibi_cursor_address, sequence.c_str());
    const TerminalSequences t = ReadCapabilities(*entry);
    std::string out;
    AppendMoveTo(out, t, 12, 1);
    AppendMoveTo(out, t, 1, 1);
    if (Addressable(t)) ++formatted;
  }
  EXPECT_GT(formatted, 1000) << "the common sequences are kept";
}

// A compiled entry cut short or with bytes changed anywhere is read, or refused, without a
// crash, and what is read is formatted without one.
TEST(ReadCapabilities, ACorruptEntryIsReadWithoutACrash) {
  const Entry original = SystemEntry("xterm-256color");
  ASSERT_NE(original, nullptr) << "no terminfo entry for xterm-256color (Debian ncurses-base)";
  std::string bytes(8192, '\0');
  const size_t size = unibi_dump(original.get(), bytes.data(), bytes.size());
  ASSERT_LE(size, bytes.size());
  bytes.resize(size);
  const auto readAndFormat = [](const std::string& data) {
    const Entry entry(unibi_from_mem(data.data(), data.size()), unibi_destroy);
    if (entry == nullptr) return false;
    const TerminalSequences t = ReadCapabilities(*entry);
    std::string out;
    AppendMoveTo(out, t, 25, 80);
    AppendScrollRegion(out, t, 1, 24);
    AppendColour(out, t.foreground, 15);
    AppendColour(out, t.background, 0);
    return true;
  };
  ASSERT_TRUE(readAndFormat(bytes));
  for (size_t length = 0; length < size; ++length) readAndFormat(bytes.substr(0, length));
  int read = 0;
  for (size_t at = 0; at < size; ++at) {
    for (const char value : {'\0', '\377', '%', '/', '\200', '\001'}) {
      std::string changed = bytes;
      changed[at] = value;
      if (readAndFormat(changed)) ++read;
    }
  }
  EXPECT_GT(read, 0);
}

TEST(TerminfoDirectories, TerminfoThenTheHomesThenTheListInOrder) {
  struct Case {
    const char* name;
    const char* terminfo;
    const char* home;
    const char* dirs;
    std::vector<TerminfoDirectory> directories;
  };
  const std::string_view builtIn = "/etc/terminfo:/usr/share/terminfo";
  const Case cases[] = {
      {"none set",
       nullptr,
       nullptr,
       nullptr,
       {{"/etc/terminfo", true}, {"/usr/share/terminfo", true}}},
      {"every one set",
       "/t",
       "/home/u",
       "/a:/b",
       {{"/t", false}, {"/home/u/.terminfo", true}, {"/a", true}, {"/b", true}}},
      {"TERMINFO_DIRS replaces the built-in list", nullptr, nullptr, "/a", {{"/a", true}}},
      {"empty directories of the list are skipped",
       nullptr,
       nullptr,
       "::/a::/b:",
       {{"/a", true}, {"/b", true}}},
      {"an empty TERMINFO_DIRS names no directory", nullptr, nullptr, "", {}},
      {"an empty TERMINFO is looked in as it stands",
       "",
       nullptr,
       "/a",
       {{"", false}, {"/a", true}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerminfoDirectories(c.terminfo, c.home, c.dirs, builtIn), c.directories) << c.name;
  }
}

TEST(AppendMoveTo, TheStandardSequences) {
  const TerminalSequences t = StandardSequences();
  std::string out;
  AppendMoveTo(out, t, 12, 1);
  AppendScrollRegion(out, t, 1, 24);
  AppendColour(out, t.foreground, 6);
  AppendColour(out, t.background, 0);
  AppendColour(out, "", 6);
  EXPECT_EQ(out, "\033[12;1H\033[1;24r\033[36m\033[40m");
}

// As terminfo's own library does, a NUL of %c is sent as 0200, which ends no C string; a
// sequence longer than the first buffer is formatted whole.
TEST(AppendMoveTo, EveryByteOfTheFormattedSequence) {
  TerminalSequences t;
  t.cursorAddress = "\033=%p1%c%p2%' '%+%c";
  std::string out;
  AppendMoveTo(out, t, 1, 1);
  EXPECT_EQ(out, "\033=\200 ");
  t.cursorAddress = "%p1%100d;%p2%100dH";
  out = "before";
  AppendMoveTo(out, t, 3, 4);
  EXPECT_EQ(out, "before" + std::string(99, ' ') + "2;" + std::string(99, ' ') + "3H");
}

TEST(RenditionOf, PcColoursInAnsiOrder) {
  struct Case {
    int colour;
    int terminalColours;
    Rendition rendition;
  };
  const Case cases[] = {
      {0, 8, {0, false, false}},    {1, 8, {4, false, false}},  {2, 256, {2, false, false}},
      {3, 8, {6, false, false}},    {4, 16, {1, false, false}}, {6, 8, {3, false, false}},
      {7, 8, {7, false, false}},    {8, 16, {8, false, false}}, {9, 256, {12, false, false}},
      {14, 16, {11, false, false}}, {15, 8, {7, true, false}},  {15, 256, {15, false, false}},
      {18, 8, {2, false, true}},    {31, 8, {7, true, true}},   {27, 256, {14, false, true}},
  };
  for (const Case& c : cases) {
    const Rendition got = RenditionOf(c.colour, c.terminalColours);
    EXPECT_EQ(got.ansi, c.rendition.ansi) << c.colour << " on " << c.terminalColours;
    EXPECT_EQ(got.bold, c.rendition.bold) << c.colour << " on " << c.terminalColours;
    EXPECT_EQ(got.blink, c.rendition.blink) << c.colour << " on " << c.terminalColours;
  }
}

}  // namespace
}  // namespace quelb
