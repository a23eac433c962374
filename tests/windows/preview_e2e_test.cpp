// quelb.exe --next under wine: the same preview as the Linux program's on the same command line
// and faked date, with CR LF line ends and paths as typed, the same statuses and messages; and its
// agreement with quelb.exe's own runs on 50 random command lines, in ten shards; and quelb.exe -q's
// agreement with those runs on 30 more, in five.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_support.h"
#include "harness.h"
#include "preview_agreement.h"
#include "quiet_agreement.h"
#include "windows/wine_e2e.h"

namespace {

using harness::RedirectedResult;
using harness::RedirectedRun;

// Every LF of the Linux program's plain text as the CR LF of the Windows program's, and its
// example script as a batch file.
std::string WithCrLf(const std::string& text) {
  std::string crlf;
  for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  if (const size_t at = crlf.find("=05 backup.sh"); at != std::string::npos) {
    crlf.replace(at, 13, "=05 backup.bat");
  }
  return crlf;
}

RedirectedRun Common(const std::string& date) {
  RedirectedRun run;
  run.date = date;
  run.env = wine_e2e::Environment();
  run.env.push_back("COMSPEC=" + wine_e2e::DosPath(wine_e2e::kWindowsBuild + "/recorder.exe"));
  return run;
}

// quelb.exe started with exactly "quelb.exe <line>" as its command line.
RedirectedResult RunWindows(const std::string& line, const std::string& date,
                            bool closeStdout = false) {
  RedirectedRun run = Common(date);
  run.binary = wine_e2e::Loader();
  run.args = {wine_e2e::kWindowsBuild + "/raw_launch.exe", QUELB_WINDOWS_BINARY};
  run.env.push_back("QUELB_COMMAND_LINE=quelb.exe " + line);
  run.closeStdout = closeStdout;
  return wine_e2e::StartedOnce(run, harness::RunRedirected);
}

// The Linux program with the same line, as one argument.
RedirectedResult RunLinux(const std::string& line, const std::string& date) {
  RedirectedRun run;
  run.date = date;
  run.binary = QUELB_LINUX_BINARY;
  if (!line.empty()) run.args = {line};
  return harness::RunRedirected(run);
}

// The same preview, but for the quoting: a path's backslashes and quotes read as typed, and a
// character without a glyph is shown in a form no path can hold.
TEST(WindowsPreview, TheLinuxProgramsPreviewWithCrLfAndPathsAsTyped) {
  struct Case {
    std::string line;
    std::string date = "2027-02-15";
    wine_e2e::Requoting requoting = {};
  };
  const Case cases[] = {
      {"--next=3 NYNYNYN backup.bat"},
      {"--next YES BACKUP"},
      {"--next=2 MON,THU x"},
      {"--next 3 MON x"},
      {"--next=2 =1,15 x"},
      {"--next=4 =31 report.exe > C:\\Logs\\r.txt",
       "2027-02-15",
       {{R"(C:\\Logs\\r.txt)", R"(C:\Logs\r.txt)"}}},
      {R"(--next=1 MON "C:\Program Files\x.exe" /a)",
       "2027-02-15",
       {{R"(\"C:\\Program Files\\x.exe\" /a)", R"("C:\Program Files\x.exe" /a)"}}},
      {"--next=2 =5 x"},
      {"--next=3 =L x", "2100-01-30"},
      {"--next=1000 mon x"},
      {"--next=1 MON echo \"a  b\" 100% ^& \u00e9t\u00e9 \u4e2d",
       "2027-02-15",
       {{R"(\"a  b\")", R"("a  b")"}}},
      {"--next=1 MON a\u206a\U000e0041\u180eb\U0010fffd",
       "2027-02-15",
       {{R"(\u206A)", "<U+206A>"},
        {R"(\U000E0041)", "<U+E0041>"},
        {R"(\u180E)", "<U+180E>"},
        {R"(\U0010FFFD)", "<U+10FFFD>"}}},
      {"--next MON x", "9999-12-25"},
      {"--next=2 2 x", "1601-01-01"},
      {"--next  \tMON x", "2027-02-15", {{R"(\t)", "<U+0009>"}}},
      {"--next FIR x"},
      {"--next 8 x"},
      {"--next NNNNNNN"},
      {"--next =32 x"},
      {"--next YNN"},
      {"--next =1"},
      {"--next =%5 x"},
      {"--next MON " + std::string(30000, 'x')},
      {"--next=0 MON x"},
      {"--next=x MON"},
      {"--next=1001 MON"},
      {"--next"},
      {"--next=3"},
      {"--next=3 --from=2027-02-08 MON x"},
      {"--next --from=2023-02-29 MON x"},
      {"--next --from= MON x"},
      {"--next --from=C:\\x MON x", "2027-02-15", {{R"(C:\\x)", R"(C:\x)"}}},
      {"--next=2 --from=1601-01-01 =01 x", "1601-01-03"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case: " + c.line.substr(0, 40) + " on " + c.date);
    const RedirectedResult linux = RunLinux(c.line, c.date);
    const RedirectedResult windows = RunWindows(c.line, c.date);
    ASSERT_FALSE(windows.timedOut);
    EXPECT_EQ(windows.bytes, WithCrLf(wine_e2e::Requoted(linux.bytes, c.requoting)));
    EXPECT_EQ(windows.errBytes, WithCrLf(wine_e2e::Requoted(linux.errBytes, c.requoting)));
    EXPECT_EQ(windows.exitCode, linux.exitCode);
  }
}

TEST(WindowsPreview, AClosedStandardOutputEndsWithStatusOne) {
  const RedirectedResult windows = RunWindows("--next MON x", "2027-02-15", true);
  EXPECT_EQ(windows.exitCode, 1);
  EXPECT_TRUE(windows.errBytes.starts_with("quelb: write error: ")) << windows.errBytes;
  EXPECT_TRUE(windows.errBytes.ends_with("\r\n")) << windows.errBytes;
}

class WindowsPreviewAgreement : public testing::TestWithParam<unsigned> {};

TEST_P(WindowsPreviewAgreement, ListedDatesRunAndTheDatesBetweenRefuse) {
  // The recorder named by COMSPEC writes "recorded" when it is started. Wine's clock reaches
  // back to 1601, where Windows' own calendar begins; each run under wine costs a tenth of a
  // second and more, so each case lists at most two dates.
  const agreement::Programs programs = {
      [](const agreement::Case& c, const std::string& date) {
        return RunWindows("--next=" + std::to_string(c.count) + " " + c.tail, date);
      },
      [](const std::string& tail, const std::string& date) { return RunWindows(tail, date); },
  };
  agreement::CheckRandomCases(programs, 16010101 + GetParam(), 5, 1601, 2);
}

INSTANTIATE_TEST_SUITE_P(Shard, WindowsPreviewAgreement, testing::Range(0U, 10U));

class WindowsQuietAgreement : public testing::TestWithParam<unsigned> {};

TEST_P(WindowsQuietAgreement, TheQuietRunLaunchesAsTheRunOrTellsInOneLine) {
  const agreement::QuietPrograms programs = {
      {[](const agreement::Case& c, const std::string& date) {
         return RunWindows("--next=" + std::to_string(c.count) + " " + c.tail, date);
       },
       [](const std::string& tail, const std::string& date) { return RunWindows(tail, date); }},
      [](const std::string& tail, const std::string& date) {
        return RunWindows("-q " + tail, date);
      },
  };
  agreement::CheckRandomQuietCases(programs, 16010301 + GetParam(), 6, 1601, "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Shard, WindowsQuietAgreement, testing::Range(0U, 5U));

}  // namespace
