// The command tail rebuilt from the arguments the shell split the line into.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/system/command_line.h"

namespace quelb {
namespace {

// Feeds argument lists to the two tail readers and compares the bytes they give back. TailOf turns
// strings into the pointer array that ReadRawTail takes; the pointers borrow from `arguments`,
// which outlives the call, and the result is a string of its own. The RawTailUpTo cases pass
// literals directly and work around one fixed limit.
std::string TailOf(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv;
  argv.reserve(arguments.size());
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return ReadRawTail(argv);
}

TEST(ReadRawTail, ArgumentsJoinedWithOneBlank) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string raw;
  };
  // One blank goes before every argument but the first, even an empty one: "MON", "  BACKUP" and
  // "" give three blanks in the middle and one at the end.
  const Case cases[] = {
      {"two words", {"mon", "backup"}, "mon backup"},
      {"leading blanks of the first argument stay",
       {"   nynnnnn", "copy", "a", "b"},
       "   nynnnnn copy a b"},
      {"empty arguments are blanks too", {"", "", "mon"}, "  mon"},
      {"a leading tab is kept", {"\tmon"}, "\tmon"},
      {"blanks of an argument join the separator", {"MON", "  BACKUP", ""}, "MON   BACKUP "},
      {"no arguments at all", {}, ""},
      {"bytes above 0x7F as they are", {"Y\x84", "\xc3\xa9"}, "Y\x84 \xc3\xa9"},
  };
  for (const Case& c : cases) EXPECT_EQ(TailOf(c.arguments), c.raw) << c.name;
}

TEST(ReadRawTail, LongArgumentIsTakenWhole) {
  std::string command = "mon ";
  for (int i = 0; command.size() < 40000; ++i) command += static_cast<char>('a' + i % 26);
  EXPECT_EQ(TailOf({command, "end"}), command + " end");
}

TEST(RawTailUpTo, TheTailWhenItIsNoLongerThanTheLimit) {
  struct Case {
    std::vector<const char*> arguments;
    std::optional<std::string> raw;
  };
  // The limit is 9 bytes, separators counted: "--version" just fits, while "--help" and "now" make
  // 6 + 1 + 3 = 10. Ten empty arguments are nine blanks and fit; an eleventh adds the tenth.
  const Case cases[] = {
      {{}, ""},
      {{"--help"}, "--help"},
      {{"--version"}, "--version"},
      {{"--help", ""}, "--help "},
      {{"--he", "lp"}, "--he lp"},
      {{"--versions"}, std::nullopt},
      {{"--help", "now"}, std::nullopt},
      {{"", "", "", "", "", "", "", "", "", ""}, "         "},
      {{"", "", "", "", "", "", "", "", "", "", ""}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RawTailUpTo(c.arguments, 9), c.raw) << c.arguments.size() << " arguments";
  }
}

}  // namespace
}  // namespace quelb
