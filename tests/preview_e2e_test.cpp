// The schedule preview for real: `quelb --next` on a faked date, redirected and on a terminal,
// its statuses and messages, and a standard output that cannot be written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_support.h"
#include "harness.h"

namespace {

using harness::RedirectedRun;
using harness::RunOnTerminal;
using harness::RunRedirected;
using harness::TerminalRun;

// Runs the built program as a user would and compares its bytes, messages and exit status with
// literal expectations. SetUp puts a script in a fresh directory, and the runs that name it in
// SHELL would leave a mark file there if the preview started a command. Redirected collects
// standard output and standard error apart, while the terminal test builds its own run and looks
// at the emulated screen. The date is faked, so the listed days and the "(today)" mark are fixed
// text.
class Preview : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = e2e::TemporaryDirectory();
    // A fatal failure here makes GoogleTest skip the test body, and the script is not written to
    // "/shell" at the root, which an empty name would give.
    ASSERT_FALSE(dir_.empty());
    // A shell that leaves a mark when anything is launched.
    e2e::WriteExecutable(dir_ + "/shell", "#!/bin/sh\ntouch '" + dir_ + "/launched'\n");
  }
  void TearDown() override { e2e::RemoveDirectory(dir_); }

  // The default date is a Monday, and expectations such as "2027-02-15 Mon (today)" rest on it;
  // changing it breaks the cases that pass no date.
  [[nodiscard]] harness::RedirectedResult Redirected(const std::vector<std::string>& args,
                                                     const std::string& date = "2027-02-15") const {
    RedirectedRun run;
    run.args = args;
    run.date = date;
    run.env = {"SHELL=" + dir_ + "/shell"};
    return RunRedirected(run);
  }
  // The mark is never removed during a test, so one call after the last run covers all the runs
  // before it.
  [[nodiscard]] bool Launched() const { return std::filesystem::exists(dir_ + "/launched"); }

  std::string dir_;
};

// README and the manual page show the output of the YES BACKUP and =31 cases, the manual page
// that of =L.
TEST_F(Preview, TheReadingAndTheDatesAsPlainLines) {
  struct Case {
    std::vector<std::string> args;
    std::string date;
    std::string bytes;
  };
  // The words are joined by blanks before the schedule is read, which decides where the command
  // begins. "YES BACKUP" gives its first seven characters, "YES BAC", to the mask and leaves
  // "KUP"; only the first position holds a Y, so it runs on Sundays. "=31 report.sh" gives three
  // characters to the schedule, so the command keeps its leading blank, while in "=L report.sh"
  // that blank is the third character. From February, "=31" passes over the shorter months to
  // March, May and July.
  const Case cases[] = {
      {{"--next=3", "NYNYNYN", "backup.sh"},
       "2027-02-15",
       "Mask \"NYNYNYN\": on Monday, Wednesday and Friday; command \" backup.sh\"\n"
       "2027-02-15 Mon (today)\n2027-02-17 Wed\n2027-02-19 Fri\n"},
      {{"--next=2", "YES", "BACKUP"},
       "2027-02-15",
       "Mask \"YES BAC\": on Sundays; command \"KUP\"\n"
       "Note: a schedule that begins with Y or N is a mask of seven days, Sunday first, so the "
       "mask is \"YES BAC\" and the command \"KUP\"; write seven Y or N, then a blank and the "
       "command.\n2027-02-21 Sun\n2027-02-28 Sun\n"},
      {{"--next=3", "=31", "report.sh"},
       "2027-02-15",
       "Monthly \"=31\": on day 31 of the month (only in the seven months of 31 days); command "
       "\" report.sh\"\n2027-03-31 Wed\n2027-05-31 Mon\n2027-07-31 Sat\n"},
      {{"--next=3", "=L", "report.sh"},
       "2027-02-15",
       "Monthly \"=L \": on the last day of the month; command \"report.sh\"\n"
       "2027-02-28 Sun\n2027-03-31 Wed\n2027-04-30 Fri\n"},
      {{"--next=2", "=L", "x"},
       "9999-12-30",
       "Monthly \"=L \": on the last day of the month; command \"x\"\n9999-12-31 Fri\n"
       "No later date: the calendar ends on 9999-12-31.\n"},
      {{"--next=1", "fri day"},
       "2031-07-04",
       "Day word \"FRI\": on Fridays; command \"day\"\n2031-07-04 Fri (today)\n"},
      {{"--next", "MON", "x"},
       "9999-12-25",
       "Day word \"MON\": on Mondays; command \"x\"\n9999-12-27 Mon\n"
       "No later date: the calendar ends on 9999-12-31.\n"},
      {{"--next=2", "2", "x"},
       "0001-01-01",
       "Day code \"2\": on Mondays; command \"x\"\n0001-01-01 Mon (today)\n0001-01-08 Mon\n"},
      {{"--next=2", "Mon-Fri", "backup.sh"},
       "2027-02-15",
       "Day word \"MON-FRI\": on Mondays; command \"backup.sh\"\n"
       "Note: a day word names one weekday by its first three letters, so \"MON-FRI\" runs on "
       "Mondays alone; for Monday to Friday write the mask NYYYYYN.\n"
       "2027-02-15 Mon (today)\n2027-02-22 Mon\n"},
      {{"--next=1", "MON", "\xc3\xa9t\xc3\xa9 \xff\xfe"},
       "2027-02-15",
       "Day word \"MON\": on Mondays; command \"\xc3\xa9t\xc3\xa9 \\xFF\\xFE\"\n"
       "2027-02-15 Mon (today)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case: " + c.args[1] + " on " + c.date);
    const auto written = Redirected(c.args, c.date);
    EXPECT_EQ(written.bytes, c.bytes);
    // The "Note:" and "No later date" lines belong to the preview on standard output, so even
    // those cases leave standard error empty.
    EXPECT_EQ(written.errBytes, "");
    EXPECT_EQ(written.exitCode, 0);
  }
  EXPECT_FALSE(Launched()) << "a preview launches nothing";
}

TEST_F(Preview, NeverUnreadableAndMisusedEndWithTheirStatus) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string output;  // what standard output begins with
    std::string errors;  // what standard error begins with
  };
  // Status 1 is for a schedule that was read but has no day, told on standard output; status 2 is
  // for arguments that cannot be used, told on standard error. The counts 0 and 1001 lie just
  // outside the accepted range, whose upper end, 1000, is used by the full-device test below.
  const Case cases[] = {
      {{"--next", "FIR", "x"}, 1, "Day word \"FIR\": on no day; command \"x\"\nNever runs: ", ""},
      {{"--next", "NNNNNNN"}, 1, "Mask \"NNNNNNN\": on no day;", ""},
      {{"--next", "=32", "x"}, 1, "Monthly \"=32\": on no day;", ""},
      {{"--next", "YNN"}, 2, "", "quelb: \"YNN\" begins with Y or N"},
      {{"--next", "=1"}, 2, "", "quelb: \"=1\" is too short for a monthly schedule"},
      {{"--next", "=L"}, 2, "", "quelb: \"=L\" is too short for a monthly schedule"},
      {{"--next", "=%5", "x"}, 2, "", "quelb: the day field \"%5\""},
      {{"--next", "MON", std::string(30000, 'x')}, 2, "", "quelb: the command is 30000 bytes"},
      {{"--next=0", "MON"}, 2, "", "quelb: in \"--next=0\", N must be"},
      {{"--next=1001", "MON"}, 2, "", "quelb: in \"--next=1001\", N must be"},
      {{"--next=x", "MON"}, 2, "", "quelb: in \"--next=x\", N must be"},
      {{"--next"}, 2, "", "quelb: --next needs a schedule\nUsage: quelb --next[=N] [--from="},
  };
  for (const Case& c : cases) {
    // The bare "--next" case has a single argument, so the second is read only when it exists.
    SCOPED_TRACE("case: " + c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    const auto written = Redirected(c.args);
    EXPECT_EQ(written.exitCode, c.status);
    EXPECT_TRUE(written.bytes.starts_with(c.output)) << written.bytes;
    // Every string starts with an empty one, so the prefix check alone would let unexpected output
    // pass where none is wanted; comparing emptiness closes that gap, here and for standard error.
    EXPECT_EQ(written.bytes.empty(), c.output.empty());
    EXPECT_TRUE(written.errBytes.starts_with(c.errors)) << written.errBytes;
    EXPECT_EQ(written.errBytes.empty(), c.errors.empty());
  }
  EXPECT_FALSE(Launched());
}

// On the faked Monday 2027-02-15: the list starts at --from's date, and only the clock's today
// is marked.
TEST_F(Preview, FromStartsTheListAtItsDateAgainstTheClock) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string output;
    std::string errors;
  };
  // The 30000-digit case expects this text without the "in ..." part, so an overlong value is not
  // echoed back.
  const std::string misuse =
      "--from takes a real date written YYYY-MM-DD, from 0001-01-01 to 9999-12-31\n";
  // The start date itself counts: from 2027-02-08 the Mondays are the 8th, the 15th and the 22nd,
  // and the mark stays on the 15th, the clock's day. 0000-12-31 and 10000-01-01 are the days just
  // beyond either end of the calendar, and 2023-02-29 is well formed but does not exist.
  const Case cases[] = {
      {{"--next=3", "--from=2027-02-08", "MON", "x"},
       0,
       "Day word \"MON\": on Mondays; command \"x\"\n2027-02-08 Mon\n2027-02-15 Mon (today)\n"
       "2027-02-22 Mon\n",
       ""},
      {{"--next=1", "--from=1999-12-31", "=31", "x"},
       0,
       "Monthly \"=31\": on day 31 of the month (only in the seven months of 31 days); command "
       "\" x\"\n1999-12-31 Fri\n",
       ""},
      {{"--next", "--from=2027-02-16", "FIR", "x"},
       1,
       "Day word \"FIR\": on no day; command \"x\"\nNever runs: only the first three letters of "
       "a day word count, and \"FIR\" names no weekday; it could have been FRI.\n",
       ""},
      {{"--next", "--from=2023-02-29", "MON", "x"},
       2,
       "",
       "quelb: in \"--from=2023-02-29\", " + misuse},
      {{"--next", "--from=", "MON"}, 2, "", "quelb: in \"--from=\", " + misuse},
      {{"--next", "--from=0000-12-31", "MON"}, 2, "", "quelb: in \"--from=0000-12-31\", " + misuse},
      {{"--next", "--from=10000-01-01", "MON"},
       2,
       "",
       "quelb: in \"--from=10000-01-01\", " + misuse},
      {{"--next", "--from=" + std::string(30000, '2'), "MON"}, 2, "", "quelb: " + misuse},
      {{"--next", "--from=2027-03-01"},
       2,
       "",
       "quelb: --next needs a schedule\nUsage: quelb --next[=N] [--from=YYYY-MM-DD] SCHEDULE "
       "[COMMAND...]\n"},
  };
  for (const Case& c : cases) {
    // Cut short so that the 30000-digit argument does not flood a failure message.
    SCOPED_TRACE("case: " + c.args[1].substr(0, 30));
    const auto written = Redirected(c.args);
    EXPECT_EQ(written.exitCode, c.status);
    EXPECT_EQ(written.bytes, c.output);
    EXPECT_EQ(written.errBytes, c.errors);
  }
  EXPECT_FALSE(Launched());
}

TEST_F(Preview, OnATerminalNothingIsDrawnAndNoControlCharacterIsSent) {
  TerminalRun run;
  // Sequences that would clear the screen, set the title and ring the bell if sent raw. The last
  // one stands after the CR, so it must not appear even in escaped form.
  run.args = {"--next=2", "MON", "\x1b[2J\x1b]0;title\a\r\x1b[1m"};
  run.env = {"SHELL=" + dir_ + "/shell"};
  const auto shown = RunOnTerminal(run);
  EXPECT_EQ(shown.exitCode, 0);
  // The tail ends at the CR, as a run's does.
  EXPECT_EQ(shown.Line(1), "Day word \"MON\": on Mondays; command \"\\x1B[2J\\x1B]0;title\\x07\"");
  EXPECT_EQ(shown.Line(2), "2027-02-15 Mon (today)");
  EXPECT_EQ(shown.Line(3), "2027-02-22 Mon");
  // The terminal itself turns each line end into CR LF.
  for (size_t at = 0; at < shown.bytes.size(); ++at) {
    // Where char is signed, a byte from 0x80 up would be negative and fail the comparison with
    // 0x20.
    const auto value = static_cast<unsigned char>(shown.bytes[at]);
    // A CR passes only when an LF follows it; a lone CR is reported like any other control byte.
    const bool lineEnd = shown.bytes.compare(at, 2, "\r\n") == 0 || value == '\n';
    EXPECT_TRUE(value >= 0x20 || lineEnd) << "byte " << static_cast<int>(value) << " at " << at;
  }
  EXPECT_TRUE(shown.cursorVisible);
  // The preview must leave the terminal in its ordinary line mode, as it takes no part in drawing.
  EXPECT_TRUE(shown.echoOn && shown.canonicalOn);

  // A C1 control and a direction override, built byte by byte so that no literal of the test
  // holds them.
  const std::string csi = {'\xc2', '\x9b'};
  const std::string override = {'\xe2', '\x80', '\xae'};
  run.args = {"--next=1", "MON", csi + "31m " + override + "txt.exe"};
  const auto c1 = RunOnTerminal(run);
  EXPECT_EQ(c1.Line(1), "Day word \"MON\": on Mondays; command \"\\u009B31m \\u202Etxt.exe\"");
  // The emulated line shows the escape; searching the raw bytes also proves that the character
  // itself was not sent beside it.
  EXPECT_EQ(c1.bytes.find(csi), std::string::npos);
  EXPECT_EQ(c1.bytes.find(override), std::string::npos);

  // Outside a UTF-8 locale every byte beyond ASCII is escaped.
  run.args = {"--next=1", "MON", "\xc3\xa9"};
  // The run is reused, so SHELL stays set and only the locale changes.
  run.env.emplace_back("LANG=C");
  EXPECT_EQ(RunOnTerminal(run).Line(1), "Day word \"MON\": on Mondays; command \"\\xC3\\xA9\"");
  EXPECT_FALSE(Launched());
}

// Format characters beyond the old short list, one of them above U+FFFF, escaped in the plain
// bytes of a redirected preview, each in a form that names its whole code point.
TEST_F(Preview, EveryInvisibleCodePointIsEscapedWithEnoughHexDigits) {
  // U+206A, the tag U+E0041 and U+180E, built byte by byte so that no literal holds them.
  const std::string inhibit = {'\xe2', '\x81', '\xaa'};
  // Four bytes for a code point above U+FFFF, which four hex digits cannot hold; the expected form
  // is therefore \U with eight, 000E0041.
  const std::string tag = {'\xf3', '\xa0', '\x81', '\x81'};
  const std::string separator = {'\xe1', '\xa0', '\x8e'};
  RedirectedRun run;
  run.args = {"--next=1", "MON", "a" + inhibit + tag + separator + "b"};
  run.date = "2027-02-15";
  // LC_ALL outranks LANG and the other locale variables. Without a UTF-8 locale the bytes would be
  // escaped one by one as \xHH.
  run.env = {"SHELL=" + dir_ + "/shell", "LC_ALL=C.UTF-8"};
  const auto written = RunRedirected(run);
  EXPECT_EQ(written.exitCode, 0);
  EXPECT_EQ(written.bytes,
            "Day word \"MON\": on Mondays; command \"a\\u206A\\U000E0041\\u180Eb\"\n"
            "2027-02-15 Mon (today)\n");
  for (const std::string& raw : {inhibit, tag, separator}) {
    EXPECT_EQ(written.bytes.find(raw), std::string::npos);
  }
  EXPECT_EQ(written.errBytes, "");
}

TEST_F(Preview, AClosedOrFullStandardOutputEndsWithStatusOne) {
  RedirectedRun closed;
  closed.args = {"--next", "MON", "x"};
  closed.closeStdout = true;
  const auto notWritten = RunRedirected(closed);
  // Zero means that the program ended by itself and was not killed by a signal while writing.
  EXPECT_EQ(notWritten.termSignal, 0);
  EXPECT_EQ(notWritten.exitCode, 1);
  EXPECT_EQ(notWritten.errBytes, "quelb: write error: Bad file descriptor\n");

  RedirectedRun full;
  full.binary = "/bin/sh";
  // The argument after the script becomes $0, so the program's path needs no quoting inside it.
  // exec replaces the shell, so the status and signal seen are the program's own. Writes to
  // /dev/full fail with "No space left on device"; a thousand dates at 15 bytes a line make about
  // 15 KB, yet a single error line is expected.
  full.args = {"-c", "exec \"$0\" --next=1000 MON x >/dev/full", QUELB_BINARY};
  const auto filled = RunRedirected(full);
  EXPECT_EQ(filled.termSignal, 0);
  EXPECT_EQ(filled.exitCode, 1);
  EXPECT_EQ(filled.errBytes, "quelb: write error: No space left on device\n");
}

}  // namespace
