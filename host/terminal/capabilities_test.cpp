// The terminal's capabilities read from a source of the test's own, without terminfo's
// library, and the sequences formatted from them.
#include "host/terminal/capabilities.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace quelb {
namespace {

// A terminal described by the test: the capabilities it names, and no other.
class TableSource final : public CapabilitySource {
 public:
  std::map<std::string, std::string> strings;
  std::map<std::string, int> numbers;
  std::set<std::string> flags;
  std::set<std::string> asked;

  const char* String(const char* name) override {
    asked.insert(name);
    const auto found = strings.find(name);
    return found == strings.end() ? nullptr : found->second.c_str();
  }
  int Number(const char* name) override {
    const auto found = numbers.find(name);
    return found == numbers.end() ? -1 : found->second;
  }
  bool Flag(const char* name) override { return flags.contains(name); }
};

TEST(ReadCapabilities, EveryCapabilityFillsItsField) {
  TableSource source;
  source.strings = {
      {"clear", "CL"}, {"cup", "CUP"},  {"csr", "CSR"}, {"sc", "SC"},    {"rc", "RC"},
      {"civis", "CI"}, {"cnorm", "CN"}, {"sgr0", "S0"}, {"setaf", "AF"}, {"setab", "AB"},
      {"bold", "BO"},  {"blink", "BL"}, {"smul", "UL"}, {"bel", "BE"},   {"el", "EL"},
      {"dl1", "DL"},   {"il1", "IL"},   {"u7", "U7"},
  };
  source.numbers = {{"colors", 256}, {"cols", 132}, {"lines", 43}};
  const TerminalSequences t = ReadCapabilities(source, nullptr);
  const std::string got[] = {
      t.clear,      t.cursorAddress, t.scrollRegion, t.saveCursor, t.restoreCursor, t.hideCursor,
      t.showCursor, t.plain,         t.foreground,   t.background, t.bold,          t.blink,
      t.underline,  t.ring,          t.clearToEnd,   t.deleteLine, t.insertLine,    t.cursorQuery};
  const std::string want[] = {"CL", "CUP", "CSR", "SC", "RC", "CI", "CN", "S0", "AF",
                              "AB", "BO",  "BL",  "UL", "BE", "EL", "DL", "IL", "U7"};
  ASSERT_EQ(std::size(got), std::size(want));
  for (size_t i = 0; i < std::size(got); ++i) EXPECT_EQ(got[i], want[i]) << "field " << i;
  EXPECT_EQ(t.colours, 256);
  EXPECT_EQ(t.width, 132);
  EXPECT_EQ(t.height, 43);
  EXPECT_TRUE(Addressable(t));
}

TEST(ReadCapabilities, AnAbsentCapabilityIsEmpty) {
  TableSource source;
  source.strings = {{"cup", "\033[%i%p1%d;%p2%dH"}};
  const TerminalSequences t = ReadCapabilities(source, nullptr);
  EXPECT_FALSE(Has(t.scrollRegion));
  EXPECT_FALSE(Has(t.blink));
  EXPECT_EQ(t.colours, 0) << "a number the terminal has not is 0";
  EXPECT_EQ(t.cursorQuery, "\033[6n") << "every terminal is asked the standard way";
  source.strings.clear();
  EXPECT_FALSE(Addressable(ReadCapabilities(source, nullptr)));
}

TEST(ReadCapabilities, PaddingIsStrippedOnce) {
  TableSource source;
  source.strings = {
      {"clear", "\033[H\033[J$<50>"}, {"bel", "$<100/>\a$<5*>"}, {"el", "$<unclosed"}};
  const TerminalSequences t = ReadCapabilities(source, nullptr);
  EXPECT_EQ(t.clear, "\033[H\033[J");
  EXPECT_EQ(t.ring, "\a");
  EXPECT_EQ(t.clearToEnd, "$<unclosed") << "only a closed padding is padding";
}

TEST(ReadCapabilities, WrapsAtOnceOnlyWithAutomaticMarginsAndNoWait) {
  struct Case {
    std::set<std::string> flags;
    bool wrapsAtOnce;
  };
  const Case cases[] = {{{}, false}, {{"am"}, true}, {{"am", "xenl"}, false}, {{"xenl"}, false}};
  for (const Case& c : cases) {
    TableSource source;
    source.flags = c.flags;
    EXPECT_EQ(ReadCapabilities(source, nullptr).wrapsAtOnce, c.wrapsAtOnce) << c.flags.size();
  }
}

TEST(AppendMoveTo, TerminfosFormattingWhenGiven) {
  TableSource source;
  source.strings = {{"cup", "CUP"}};
  const TerminalSequences t =
      ReadCapabilities(source, [](const char*, int first, int second) -> const char* {
        return first == 11 && second == 0 ? "<12,1>" : nullptr;
      });
  std::string out;
  AppendMoveTo(out, t, 12, 1);
  AppendMoveTo(out, t, 3, 3);  // cannot be formatted: nothing
  EXPECT_EQ(out, "<12,1>");
}

TEST(AppendMoveTo, TheStandardSequencesWithoutTerminfo) {
  // The unit tests never load terminfo's library, so this is the program's own formatting.
  TerminalSequences terminal;
  terminal.cursorAddress = "\033[%i%p1%d;%p2%dH";
  terminal.scrollRegion = "\033[%i%p1%d;%p2%dr";
  std::string out;
  AppendMoveTo(out, terminal, 12, 1);
  AppendScrollRegion(out, terminal, 1, 24);
  AppendColour(out, terminal, "\033[3%p1%dm", 6);
  AppendColour(out, terminal, "", 6);
  AppendColour(out, terminal, "%%%p1%d%", 9);
  EXPECT_EQ(out, "\033[12;1H\033[1;24r\033[36m%9");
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
