// quelb.exe under wine with its standard output redirected: for the same command tail on the
// same faked date it writes the same bytes and ends with the same status as the Linux program,
// and the interpreter named by COMSPEC (cmd.exe in the system directory when there is none)
// is handed "<path>" /C and the command exactly as typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "harness.h"
#include "windows/wine_e2e.h"

namespace {

using harness::RedirectedResult;
using harness::RedirectedRun;

using wine_e2e::DosPath;
using wine_e2e::kWindowsBuild;

// What a run is given: the tail typed after the program's name, today, and environment changes
// for both programs.
struct Input {
  // On the Windows side this is pasted into the command line as it stands; on the Linux side it
  // becomes a single argument, or no argument when it is empty.
  std::string tail;
  // A Monday, so that MON, day code 2, the second letter of a mask and =15 all name today unless a
  // case sets another date.
  std::string date = "2027-02-15";
  // NAME=VALUE entries that Common appends after its own, which is how a test puts another COMSPEC
  // or SHELL in place of the recorders.
  std::vector<std::string> env;
  bool closeStdout = false;
  // What stands between quelb.exe and the tail on the Windows command line; the Linux program
  // gets the tail alone.
  std::string afterName = " ";
};

// 9999-12-31 23:30 UTC, which is Saturday 10000-01-01 in UTC+14: no date of the calendar.
const std::vector<std::string> kBeyondTheCalendar = {"TZ=Etc/GMT-14", "FAKETIME_FMT=%s",
                                                     "FAKETIME=@253402299000"};

// Runs quelb.exe and the Linux program on one Input and compares what comes back. Each test has a
// temporary directory of its own, which holds the Linux recording shell and the two records,
// linux.rec and windows.rec. A record that does not exist means that no interpreter was started,
// so the records have to be removed before each pair of runs that is compared this way.
class Redirected : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = e2e::TemporaryDirectory();
    // With an empty name the paths built below would lie in the root directory ("/shell"); a fatal
    // failure here keeps the test body from running.
    ASSERT_FALSE(dir_.empty());
    // The Linux program's shell writes what it was given and says what the recorder says.
    e2e::WriteExecutable(dir_ + "/shell", "#!/bin/sh\nprintf '%s' \"$*\" > '" + dir_ +
                                              "/linux.rec'\nprintf 'recorded\\r\\n'\n"
                                              "exit \"${QUELB_RECORD_STATUS:-0}\"\n");
  }
  void TearDown() override { e2e::RemoveDirectory(dir_); }

  // quelb.exe started with exactly "quelb.exe", `afterName` and the tail as its command line.
  [[nodiscard]] RedirectedResult RunWindows(const Input& input) const {
    RedirectedRun run = Common(input);
    run.binary = wine_e2e::Loader();
    // raw_launch.exe stands between wine and quelb.exe because the command line must arrive
    // unquoted and unescaped; it starts the program named here with the line from the environment
    // entry below.
    run.args = {kWindowsBuild + "/raw_launch.exe", QUELB_WINDOWS_BINARY};
    // No blank is added here, since afterName brings it: with afterName "" and the tail "\tMON
    // echo x" the line is quelb.exe, a tab, then MON echo x.
    run.env.push_back("QUELB_COMMAND_LINE=quelb.exe" + input.afterName + input.tail);
    return wine_e2e::StartedOnce(run, harness::RunRedirected);
  }

  // The Linux program with the same tail, as one argument.
  [[nodiscard]] RedirectedResult RunLinux(const Input& input) const {
    RedirectedRun run = Common(input);
    run.binary = QUELB_LINUX_BINARY;
    // An empty tail must give no argument at all, which is not the same to a program as one empty
    // argument.
    if (!input.tail.empty()) run.args = {input.tail};
    return harness::RunRedirected(run);
  }

  // The part of a run that is the same for both programs. Both get the whole environment, but
  // COMSPEC and QUELB_RECORD serve the Windows side and SHELL the Linux side, so one Input can
  // steer either.
  [[nodiscard]] RedirectedRun Common(const Input& input) const {
    RedirectedRun run;
    run.date = input.date;
    run.workdir = dir_;
    run.closeStdout = input.closeStdout;
    run.env = wine_e2e::Environment();
    run.env.insert(run.env.end(), {"COMSPEC=" + Recorder(), "QUELB_RECORD=" + WindowsRecord(),
                                   "SHELL=" + dir_ + "/shell"});
    // These must come last: the tests that replace COMSPEC or SHELL count on their entry
    // prevailing over the one above.
    run.env.insert(run.env.end(), input.env.begin(), input.env.end());
    return run;
  }

  // The same string goes into COMSPEC and into the expected records, where it stands in quotes, so
  // a check compares the path exactly as it was handed over.
  static std::string Recorder() { return DosPath(kWindowsBuild + "/recorder.exe"); }
  // The Windows spelling of the file that the checks read back as dir_ + "/windows.rec".
  [[nodiscard]] std::string WindowsRecord() const { return DosPath(dir_ + "/windows.rec"); }

  // Runs both programs and holds the Windows one to the Linux one's bytes and status.
  void ExpectTwins(const Input& input, const std::string& name) {
    SCOPED_TRACE(name + ": tail '" + input.tail + "' on " + input.date);
    // A record left by the case before would pass for a launch in this one, and a case that
    // launches nothing is recognized by the missing file.
    e2e::RemoveFile(dir_ + "/linux.rec");
    e2e::RemoveFile(dir_ + "/windows.rec");
    const RedirectedResult linux = RunLinux(input);
    const RedirectedResult windows = RunWindows(input);
    // A fatal failure leaves this helper but not the loop that calls it, so the remaining cases
    // still run.
    ASSERT_FALSE(windows.timedOut);
    // No line ends are translated here: standard output must agree byte for byte, and the Linux
    // shell prints "recorded" with CR LF just as recorder.exe does.
    EXPECT_EQ(windows.bytes, linux.bytes);
    EXPECT_EQ(windows.exitCode, linux.exitCode);
    // The Linux program's standard error is not looked at; the Windows one must have written
    // nothing there.
    EXPECT_EQ(windows.errBytes, "");
    // What the interpreter was handed: Linux's shell gets -c and the command, or nothing.
    const std::string linuxRecord = e2e::ReadFile(dir_ + "/linux.rec");
    const std::string windowsRecord = e2e::ReadFile(dir_ + "/windows.rec");
    // The shell's $* joins its arguments with blanks, so for "MON backup" linux.rec holds "-c
    // backup"; cutting the first 3 bytes leaves "backup", and windows.rec must hold the quoted
    // recorder path, /C and backup.
    if (linuxRecord.starts_with("-c ")) {
      EXPECT_EQ(windowsRecord, "\"" + Recorder() + "\" /C " + linuxRecord.substr(3));
    } else if (std::filesystem::exists(dir_ + "/linux.rec")) {
      // The Linux record exists without "-c ", so the shell was started with no command; the
      // Windows interpreter's command line must then be its quoted path and nothing more.
      EXPECT_EQ(windowsRecord, "\"" + Recorder() + "\"") << "the interpreter alone";
    } else {
      EXPECT_FALSE(std::filesystem::exists(dir_ + "/windows.rec")) << "nothing launched";
    }
  }

  std::string dir_;
};

TEST_F(Redirected, EveryVerdictAsOnLinux) {
  struct Case {
    const char* name;
    Input input;
  };
  const std::string longest(124 - 5, 'x');
  const Case cases[] = {
      {"a day word on its day", {"MON backup"}},
      {"a day word on another day", {"TUE backup"}},
      {"small letters", {"mon Backup.BAT"}},
      {"leading blanks", {"    MON x"}},
      {"a day code", {"2 x"}},
      {"a day code of another day", {"7 x"}},
      {"a mask with today's Y", {"NYNNNNN x"}},
      {"a mask without it", {"YNYYYYY x"}},
      {"a short mask", {"YNN x"}},
      {"a month day on its day", {"=15 x"}},
      {"a month day on another day", {"=16 x"}},
      {"a month day that is no number", {"=XX x"}},
      {"the 29th of February", {"=29 x", "2000-02-29"}},
      {"the last day of February in a leap year", {"=L x", "2096-02-29"}},
      {"the day before it", {"=l x", "2096-02-28"}},
      {"a Friday", {"FRI x", "2031-07-04"}},
      {"nothing at all", {""}},
      {"a schedule without a command", {"MON"}},
      {"the command's exit status", {"MON x", "2027-02-15", {"QUELB_RECORD_STATUS=42"}}},
      {"the longest command", {"MON " + longest + "12345"}},
      {"a command one byte too long", {"MON " + longest + "123456"}},
      {"UTF-8 text", {"MON \u00e9t\u00e9 \u263a \u4e2d\u6587"}},
      {"a command line near the system's longest", {"NNNNNNN " + std::string(30000, 'x')}},
      {"the interpreter's own characters",
       {"MON echo \"a  b\" 'c' 100% %PATH% ^& x|y <i >o \\\" \t end  "}},
      {"a closed standard output", {"TUE x", "2027-02-15", {}, true}},
      {"a local date beyond the calendar", {"FRI echo ran", "2027-02-15", kBeyondTheCalendar}},
      // --help and --version count only as the whole tail, whatever the C runtime's arguments.
      {"--help in quotes", {"\"--help\""}},
      {"--help and a blank, as a batch file's line can end", {"--help "}},
      {"--help with quotes inside", {"--he\"\"lp"}},
      {"--version and a tab", {"--version\t"}},
      {"a tab right after the name", {.tail = "\tMON echo x", .afterName = ""}},
      {"a blank then a tab after the name", {.tail = "\tMON echo x", .afterName = " "}},
      {"blanks, then a tab inside the tail", {.tail = "\t MON echo x", .afterName = "   "}},
  };
  for (const Case& c : cases) ExpectTwins(c.input, c.name);
}

TEST_F(Redirected, RandomTailsOnRandomDatesAsOnLinux) {
  // Tails put together from the pieces the schedule reading turns on, on dates from 1980 to
  // 2099; the same seed gives the same cases every time.
  const std::vector<std::string> pieces = {"MON",       "tue",
                                           "Wednesday", "fri",
                                           "SAT",       "sun",
                                           "1",         "2",
                                           "7",         "=15",
                                           "=5 ",       "=31",
                                           "=X",        "=",
                                           "=1",        "NYNYNYN",
                                           "yyyyyyy",   "YN",
                                           " ",         "  ",
                                           "echo",      "a\tb",
                                           "\"q  q\"",  "100%",
                                           "^&",        "\u00e9",
                                           "\u4e2d",    "x|y",
                                           "<in",       ">out",
                                           "'s'",       "\\",
                                           "!",         "0123456789abcdefghij"};
  std::mt19937 random(20270215);
  for (int i = 0; i < 40; ++i) {
    std::string tail;
    // Zero pieces give the empty tail, so the start without any argument is among the possible
    // cases too.
    const int count = std::uniform_int_distribution<int>(0, 6)(random);
    for (int k = 0; k < count; ++k) {
      // The joining blank adds to the blanks that some pieces hold: "MON", "  " and "echo" become
      // MON and echo with four blanks between them.
      if (k > 0) tail += ' ';
      // Both bounds of the distribution belong to its range, hence size() - 1 for the last index.
      tail += pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(random)];
    }
    // Ten characters of YYYY-MM-DD and the terminating NUL.
    char date[11];
    // Days stop at 28 so that every month and year drawn makes a real date; the month ends are
    // left to the named cases.
    std::snprintf(date, sizeof date, "%04d-%02d-%02d",
                  std::uniform_int_distribution<int>(1980, 2099)(random),
                  std::uniform_int_distribution<int>(1, 12)(random),
                  std::uniform_int_distribution<int>(1, 28)(random));
    ExpectTwins({tail, date}, "random case " + std::to_string(i));
  }
}

// The quiet run: the Linux program's streams and status, its one line ended by CR LF, speaking
// of a batch file and showing text as typed, and the same command handed to the interpreter.
TEST_F(Redirected, TheQuietRunAsOnLinuxItsLineEndedByCrLf) {
  struct Case {
    Input input;
    wine_e2e::Requoting requoting = {};
  };
  const Case cases[] = {
      {{"-q MON echo \"a  b\" 100%"}},
      {{"--quiet FRI x", "2031-07-04", {"QUELB_RECORD_STATUS=3"}}},
      {{"-q =15 report.bat", "2027-03-15"}},
      {{"-q MON"}},
      {{"-q TUE x"}},
      {{"-q NNNNNNY x"}},
      {{"-q FIR x"}},
      {{"-q 0 x"}},
      {{"-q 8 x"}},
      {{"-q =32 x"}},
      {{"-q NNNNNNN"}},
      {{"-q ==15 x"}},
      {{"-q Mon-Fri backup.bat"}},
      {{"-q =LAST x", "2027-02-28"}},
      {{"-q"}},
      {{"--quiet   "}},
      {{"-q =1"}},
      {{"-q YNN"}},
      {{"-q =%5 x"}},
      {{"-q MON " + std::string(125, 'x')}},
      {{"-q TUE " + std::string(30000, 'x')}},
      // Linux's quiet run asks no locale and escapes every byte beyond ASCII; on Windows text
      // is UTF-8 whatever the code page.
      {{"-q F\x1b[2J \u00e9"}, {{R"(\x1B)", "<U+001B>"}}},
      {{"-q \u00e9\\\" x"}, {{R"(\xC3\xA9\\)", "\u00e9\\"}}},
      {{"-q =\\\" x"}, {{R"(\\\")", "\\\""}}},
      {{"-qMON x"}},
      {{"-q FRI echo ran", "2027-02-15", kBeyondTheCalendar}},
  };
  for (const Case& c : cases) {
    const Input& input = c.input;
    SCOPED_TRACE("tail '" + input.tail.substr(0, 40) + "' on " + input.date);
    e2e::RemoveFile(dir_ + "/linux.rec");
    e2e::RemoveFile(dir_ + "/windows.rec");
    const RedirectedResult linux = RunLinux(input);
    const RedirectedResult windows = RunWindows(input);
    ASSERT_FALSE(windows.timedOut);
    EXPECT_EQ(windows.bytes, linux.bytes);
    EXPECT_EQ(windows.exitCode, linux.exitCode);
    std::string errors;
    for (const char byte : wine_e2e::Requoted(linux.errBytes, c.requoting)) {
      errors += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
    }
    if (const size_t at = errors.find("=05 backup.sh"); at != std::string::npos) {
      errors.replace(at, 13, "=05 backup.bat");
    }
    EXPECT_EQ(windows.errBytes, errors);
    const std::string linuxRecord = e2e::ReadFile(dir_ + "/linux.rec");
    const std::string windowsRecord = e2e::ReadFile(dir_ + "/windows.rec");
    if (linuxRecord.starts_with("-c ")) {
      EXPECT_EQ(windowsRecord, "\"" + Recorder() + "\" /C " + linuxRecord.substr(3));
    } else {
      EXPECT_EQ(std::filesystem::exists(dir_ + "/windows.rec"),
                std::filesystem::exists(dir_ + "/linux.rec"));
    }
  }
}

TEST_F(Redirected, AQuietRunsInterpreterThatCannotStartIsOneLineWithThePathAsTyped) {
  const std::string comspec = DosPath(dir_ + "/no-such.exe");
  const RedirectedResult windows = RunWindows({"-q MON x", "2027-02-15", {"COMSPEC=" + comspec}});
  EXPECT_EQ(windows.exitCode, 5);
  EXPECT_EQ(windows.bytes, "");
  EXPECT_EQ(windows.errBytes, "quelb: the interpreter \"" + comspec +
                                  "\" could not be started: the run stops with run-time error 5, "
                                  "Illegal function call\r\n");
}

TEST_F(Redirected, UnstartableInterpretersAreIllegalFunctionCalls) {
  // The file begins with the two letters that mark a Windows program but ends after three bytes,
  // far short of a program's header, so it exists and still cannot be started.
  e2e::WriteFile(dir_ + "/not-a-program.exe", "MZ?");
  struct Case {
    const char* name;
    std::string comspec;
  };
  const Case cases[] = {
      {"a missing file", DosPath(dir_ + "/no-such.exe")},
      {"a directory", DosPath(dir_)},
      {"not a program", DosPath(dir_ + "/not-a-program.exe")},
      {"an empty value", ""},
  };
  for (const Case& c : cases) {
    const RedirectedResult windows =
        RunWindows({"MON touch ran", "2027-02-15", {"COMSPEC=" + c.comspec}});
    // SHELL names a missing file to give the Linux program the same kind of failure. Its standard
    // output is the model for every case; its exit status is not compared.
    const RedirectedResult linux =
        RunLinux({"MON touch ran", "2027-02-15", {"SHELL=/nonexistent"}});
    EXPECT_EQ(windows.exitCode, 5) << c.name;
    EXPECT_EQ(windows.bytes, linux.bytes) << c.name;
  }
}

TEST_F(Redirected, TheInterpreterPathIsTakenUntrimmed) {
  // Windows' own name rules drop a file name's trailing blanks, so the interpreter starts; its
  // command line shows the path as the entry has it.
  const RedirectedResult result =
      RunWindows({"MON touch ran", "2027-02-15", {"COMSPEC=" + Recorder() + " "}});
  // The recorder ends with 0 when QUELB_RECORD_STATUS is unset, so 0 together with the record
  // below shows that it really ran.
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(e2e::ReadFile(dir_ + "/windows.rec"), "\"" + Recorder() + " \" /C touch ran");
}

TEST_F(Redirected, ComspecIsFoundInAnyCaseAsWindowsFindsItsNames) {
  for (const std::string name : {"ComSpec", "comspec"}) {
    SCOPED_TRACE(name);
    e2e::RemoveFile(dir_ + "/windows.rec");
    const RedirectedResult result =
        RunWindows({"MON touch ran", "2027-02-15", {"COMSPEC", name + "=" + Recorder()}});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(e2e::ReadFile(dir_ + "/windows.rec"), "\"" + Recorder() + "\" /C touch ran");
  }
}

TEST_F(Redirected, WithoutComspecTheSystemDirectorysCmd) {
  // The entry has no "=": it stands for taking out the COMSPEC that Common sets, not for an empty
  // value.
  const RedirectedResult result = RunWindows({"MON echo hi& exit 7", "2027-02-15", {"COMSPEC"}});
  EXPECT_EQ(result.exitCode, 7);
  // The real cmd.exe runs here, so its own output "hi" stands between the program's lines instead
  // of "recorded", and exit 7 supplies the status. There is no blank before the "&" because echo
  // would print it.
  EXPECT_EQ(result.bytes, e2e::kMondayStart + "EXECUTING EVENT echo hi& exit 7\r\nhi\r\n\r\n" +
                              e2e::NoticeBytes());
}

TEST_F(Redirected, TheCommandLineWineBuildsFromArgumentsGivesTheSameTail) {
  // The usual way from Linux: wine joins its arguments with one blank.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"MON", "x"}, {"tue", "backup", "now"}, {"--help", "x"}}) {
    // One run description serves both programs: only binary and args change below, so date,
    // directory and environment are the same for the two.
    RedirectedRun run = Common({});
    run.binary = wine_e2e::Loader();
    // raw_launch.exe is left out on purpose, since the command line that wine itself builds is
    // what is being tested.
    run.args = {QUELB_WINDOWS_BINARY};
    run.args.insert(run.args.end(), args.begin(), args.end());
    const RedirectedResult windows = harness::RunRedirected(run);
    run.binary = QUELB_LINUX_BINARY;
    // The words stay separate arguments here, where RunLinux would pass the tail as one, so the
    // Linux program's own joining is covered too.
    run.args = args;
    const RedirectedResult linux = harness::RunRedirected(run);
    EXPECT_EQ(windows.bytes, linux.bytes) << args[0];
    EXPECT_EQ(windows.exitCode, linux.exitCode) << args[0];
  }
}

// --help and --version through wine, and the Linux program's texts beside them.
class WindowsInformation : public Redirected {
 protected:
  // Starts quelb.exe through a shell so that its standard output can be redirected. Both
  // parameters are pasted into the script unquoted, so they must be plain words or shell syntax
  // that is meant as such.
  [[nodiscard]] RedirectedResult RunWindowsWith(const std::string& word,
                                                const std::string& redirection = "") const {
    RedirectedRun run = Common({});
    run.binary = "/bin/sh";
    // The arguments after the script become $0 and $1, the wine loader and quelb.exe, and so need
    // no quoting in it. exec puts wine in the shell's place, so the status that comes back is not
    // the shell's.
    run.args = {"-c", R"(exec "$0" "$1" )" + word + " " + redirection, wine_e2e::Loader(),
                QUELB_WINDOWS_BINARY};
    return harness::RunRedirected(run);
  }
  [[nodiscard]] RedirectedResult RunLinuxWith(const std::string& word) const {
    RedirectedRun run = Common({});
    run.binary = QUELB_LINUX_BINARY;
    run.args = {word};
    return harness::RunRedirected(run);
  }
};

// Puts a CR before every LF, even one that already has a CR, so it is meant for text with bare LF
// ends such as the Linux program's.
std::string WithCrLf(const std::string& text) {
  std::string crlf;
  for (const char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

TEST_F(WindowsInformation, TheVersionAsOnLinuxWithWindowsLineEnds) {
  const RedirectedResult windows = RunWindowsWith("--version");
  EXPECT_EQ(windows.exitCode, 0);
  EXPECT_EQ(windows.bytes, WithCrLf(RunLinuxWith("--version").bytes));
}

TEST_F(WindowsInformation, TheUsageSpeaksOfCmdAndBatchFilesAndTheManualInTheZip) {
  const RedirectedResult windows = RunWindowsWith("--help");
  const RedirectedResult linux = RunLinuxWith("--help");
  EXPECT_EQ(windows.exitCode, 0);
  const std::string& help = windows.bytes;
  ASSERT_TRUE(help.ends_with("\r\n"));
  EXPECT_EQ(std::count(help.begin(), help.end(), '\n'), std::count(help.begin(), help.end(), '\r'))
      << "every line ends with CR LF";
  EXPECT_EQ(std::count(help.begin(), help.end(), '\n'),
            std::count(linux.bytes.begin(), linux.bytes.end(), '\n'))
      << "the same lines as on Linux";
  for (const char* words : {"through %COMSPEC% /C when", "quelb FRI backup.bat ", "quelb.txt",
                            "--next[=N] SCHEDULE [COMMAND...]\r\n", "Report bugs to: "}) {
    EXPECT_NE(help.find(words), std::string::npos) << words;
  }
  for (const char* words : {"man ", "the shell", ".sh"}) {
    EXPECT_EQ(help.find(words), std::string::npos) << words;
  }
  EXPECT_EQ(RunWindowsWith("-h").bytes, help) << "-h alone is --help";
}

TEST_F(WindowsInformation, AFailedWriteIsToldOnStandardErrorWithStatusOne) {
  for (const std::string word : {"--help", "--version"}) {
    // /dev/full can be opened, but every write to it fails for lack of space, so the failure
    // reaches the program's own write and not the shell's redirection. Only standard output goes
    // there, which leaves standard error for the message.
    const RedirectedResult windows = RunWindowsWith(word, ">/dev/full");
    EXPECT_EQ(windows.exitCode, 1) << word;
    EXPECT_EQ(windows.errBytes, "quelb: write error: No space left on device\r\n") << word;
  }
}

}  // namespace
