// Only a command line of exactly --help, -h or --version asks about the program; what each prints,
// and how a write that fails is told.
#include "app/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "app/system_words.h"
#include "app/texts.h"
#include "host/system/writer.h"
#include "tests/recording_writer.h"

namespace quelb {
namespace {

// Checks the texts the program gives about itself without starting it, by passing raw tails to
// InformationRequested and writers of the test's own to PrintInformation. The texts are cut into
// lines by a helper that also insists on the system's line end, so the checks on layout and
// wording hold whatever that line end is. The version and the build's definitions are compared
// directly, and the address in the usage text is tied to the one in the closing notice.
std::optional<std::string> Asked(std::string_view rawTail) { return InformationRequested(rawTail); }

// The lines of a text, each of which must end with the system's line end.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  // Each round moves past one line end, so a text that closes with one adds no empty last line:
  // with "\n" as the line end, "a\nb\n" gives "a" and "b" and stops at 4, the text's size.
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find(TextLineEnd(), at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "a line without its line end: " << text.substr(at);
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + TextLineEnd().size();
  }
  return lines;
}

TEST(InformationRequested, OnlyTheWholeCommandLine) {
  ASSERT_TRUE(Asked("--help").has_value());
  ASSERT_TRUE(Asked("--version").has_value());
  EXPECT_EQ(Asked("-h"), Asked("--help"));
  // A trailing blank, as a batch file's line can have, and quotes, which are ordinary
  // characters of the tail, make a schedule.
  for (const char* schedule :
       {"",           "--help me",  "--HELP",      " --help",      "--help ",
        "--versions", "MON --help", "--next",      "--next=3 MON", "\"--help\"",
        "--he\"\"lp", "--help\t",   "--version\r", "-h x",         "-H",
        "-h ",        "-help",      "-hq",         "-v",           "MON -h",
        "\"-h\""}) {
    // The tail is compared whole, with no trimming and no folding of case, so one extra blank, tab
    // or CR is enough to make it a schedule.
    EXPECT_FALSE(Asked(schedule).has_value()) << "case: " << schedule;
  }
}

TEST(InformationRequested, TheVersionLineThenTheCopyright) {
  const std::vector<std::string> lines = Lines(*Asked("--version"));
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0], "quelb " QUELB_VERSION);
  EXPECT_TRUE(lines[1].starts_with("Copyright (C) ")) << lines[1];
  EXPECT_NE(lines[1].find("Bramblecote Software"), std::string::npos) << lines[1];
}

TEST(InformationRequested, TheUsageNamesEveryFormAndOptionAndEndsWithTheMailAddress) {
  const std::string usage = *Asked("--help");
  const std::vector<std::string> lines = Lines(usage);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Usage: quelb SCHEDULE [COMMAND...]");
  for (const std::string_view part :
       {std::string_view("quelb FRI "), std::string_view("quelb 6 "),
        std::string_view("quelb NYNYNYN "), std::string_view("quelb =15 "),
        std::string_view("quelb =L "), std::string_view("the next N dates (default 7)"),
        std::string_view("--from=YYYY-MM-DD"), kSystemWords.interpreter, kSystemWords.script,
        kSystemWords.manual}) {
    EXPECT_NE(usage.find(part), std::string::npos) << part;
  }
  int examples = 0;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 80U) << line;
    // Rows of the schedules' table are recognised by the sample script name; the count of 5 below
    // shows that none was missed and no other line names it.
    if (line.find(kSystemWords.script) == std::string::npos) continue;
    ++examples;
    // Rows are padded to 57 columns before the last piece, so "runs" starts at index 57 and the
    // blank before it is at 56.
    EXPECT_EQ(line.find(" runs on "), 56U) << "the table's columns: " << line;
  }
  EXPECT_EQ(examples, 5);
  EXPECT_LE(lines.size(), 24U) << "the whole text on a terminal of 25 lines, the prompt below";
  for (const char* option :
       {"  -q, --quiet ", "  --next[=N] SCHEDULE [COMMAND...]", "  -h, --help ", "  --version "}) {
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.starts_with(option);
    })) << option;
  }
  // Reports go where the closing notice sends its mail.
  const std::string reports = "Report bugs to: ";
  // This has to be an assertion that stops the test, since substr below would throw on a last line
  // shorter than the prefix.
  ASSERT_TRUE(lines.back().starts_with(reports)) << lines.back();
  const std::string address = lines.back().substr(reports.size());
  EXPECT_EQ(std::string(texts::kNoticeElectronic[0]), "Internet address: " + address);
}

TEST(PrintInformation, TheTextAloneOrTheFailureOnStandardError) {
  struct Case {
    const char* name;
    int failure;
    int status;
    std::string told;
  };
  const Case cases[] = {
      {"written", 0, 0, ""},
      {"a full disk", ENOSPC, 1, "quelb: write error: No space left on device"},
      {"a reader gone", EPIPE, 1, "quelb: write error: Broken pipe"},
      {"no output", EBADF, 1, "quelb: write error: Bad file descriptor"},
  };
  for (const Case& c : cases) {
    RecordingWriter output;
    RecordingWriter errors;
    // Only the output fails; the errors writer still works and takes the message. The output is
    // expected to hold the text even then, which shows that the whole text was offered in a single
    // write.
    output.failWith = c.failure;
    EXPECT_EQ(PrintInformation("quelb 1.4\n", output, errors), c.status) << c.name;
    EXPECT_EQ(output.Take(), "quelb 1.4\n") << c.name << ": one write of the whole text";
    EXPECT_EQ(errors.Take(), c.told.empty() ? "" : c.told + std::string(TextLineEnd())) << c.name;
  }
}

}  // namespace
}  // namespace quelb
