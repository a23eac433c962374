// A run that runs out of memory: under an address space limit, from the limit at which the
// program first starts up to one at which the run completes, every run either ends normally
// or with the report of error 7 and exit status 7, the terminal put back; never an abort. The
// limits sweep the failure through the start, the reading of a long command line and its
// printing; a redirected start allocates nothing, so there no limit that lets the program
// start ends it before its first line. The quiet run and the preview, which draw nothing, end
// with one line on standard error.
#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "harness.h"

namespace {

// The report of a failed allocation: the program's last bytes.
const std::regex kReport("\r\nOut of memory in module QUELB    at address 0005:[0-9A-F]{4}\r\n$");

// A command line of 1.2 MB: its reading and its printing need far more memory than the start.
std::vector<std::string> LongCommandLine() {
  std::vector<std::string> args = {"NNNNNNN"};  // a mask that refuses every day
  for (int i = 0; i < 12; ++i) args.emplace_back(100000, 'x');
  return args;
}

// Where a limit let the program get to before its memory ran out.
enum class Stage { kNotStarted, kStart, kTail, kPrinting, kCompleted };

const std::vector<Stage> kEveryStage = {Stage::kStart, Stage::kTail, Stage::kPrinting,
                                        Stage::kCompleted};
// A redirected start allocates nothing: its first allocation reads the command line.
const std::vector<Stage> kRedirectedStages = {Stage::kTail, Stage::kPrinting, Stage::kCompleted};

// One run of the sweep: the limit in KiB and the stage it let the program reach.
struct Probe {
  long kib = 0;
  Stage stage = Stage::kNotStarted;
};

// Notes, in order, the stages reached under the limits strictly between `low` and `high`, down
// to steps of 2 KiB.
template <typename Reach, typename Note>
void RefineBetween(Reach reach, Probe low, Probe high, Note note) {
  if (high.kib - low.kib <= 2 || low.stage == high.stage) return;
  const Probe middle{(low.kib + high.kib) / 2, reach((low.kib + high.kib) / 2)};
  RefineBetween(reach, low, middle, note);
  note(middle.stage);
  RefineBetween(reach, middle, high, note);
}

// Runs the program under growing limits, from one too small for the loader to one at which the
// run completes, and gives the stages in the order the runs reached them. `reach` runs it under
// a limit in KiB. The first limit at which the program runs at all is found by halving; from
// there fine steps go through the start's few small allocations, then each limit is a seventh
// above the one before, and the gap between two limits that reached different stages is halved
// until no stage can hide in it. None where no limit can be swept.
template <typename Reach>
std::optional<std::vector<Stage>> Sweep(Reach reach) {
#ifdef __SANITIZE_ADDRESS__
  // AddressSanitizer reserves its shadow memory at start, far beyond any of these limits.
  return std::nullopt;
#endif
  long low = 1024;  // KiB: too little for the loader
  long high = 64L * 1024;
  if (reach(high) == Stage::kNotStarted) return std::vector<Stage>{};
  while (high - low > 8) {
    const long middle = (low + high) / 2;
    (reach(middle) == Stage::kNotStarted ? low : high) = middle;
  }
  std::vector<Stage> seen;
  const auto note = [&seen](Stage stage) {
    if (seen.empty() || seen.back() != stage) seen.push_back(stage);
  };
  Probe previous;
  for (long kib = high; kib <= 1024L * 1024;) {
    SCOPED_TRACE(std::to_string(kib) + " KiB");
    const Stage stage = reach(kib);
    EXPECT_NE(stage, Stage::kNotStarted) << "once the program ran, every larger limit runs it";
    // A stage that lies wholly between two steps is found by halving the gap between them.
    if (previous.kib != 0) RefineBetween(reach, previous, {kib, stage}, note);
    note(stage);
    if (stage == Stage::kCompleted || stage == Stage::kNotStarted) break;
    previous = {kib, stage};
    kib = stage == Stage::kStart ? kib + 16 : kib + kib / 7;
  }
  return seen;
}

// Whether a run failed before the program's own code ran: the loader could not map the C
// library, or the kernel could not even set up the stack.
bool LoaderFailed(int exitCode, int termSignal, const std::string& written,
                  const std::string& errors) {
  return (exitCode == 127 && errors.find("while loading shared libraries") != std::string::npos) ||
         (exitCode == 127 && errors.find("cannot allocate TLS") != std::string::npos) ||
         (termSignal == SIGSEGV && written.empty() && errors.empty());
}

// A redirected run under an address-space limit of `kib`; none when it failed before the
// program's own code ran. No run ends by the library's uncaught failure.
std::optional<harness::RedirectedResult> RunRedirectedWithin(harness::RedirectedRun run, long kib) {
  run.addressSpaceKiB = kib;
  harness::RedirectedResult result;
  try {
    result = harness::RunRedirected(run);
  } catch (const std::exception&) {  // too little even for the kernel to start it
    return std::nullopt;
  }
  EXPECT_EQ(result.errBytes.find("terminate called"), std::string::npos) << result.errBytes;
  if (LoaderFailed(result.exitCode, result.termSignal, result.bytes, result.errBytes)) {
    return std::nullopt;
  }
  return result;
}

TEST(OutOfMemory, RedirectedEveryLimitEndsWithTheReportOrCompletes) {
  harness::RedirectedRun run;
  run.args = LongCommandLine();
  run.date = "";  // the real clock: the date-faking library needs memory of its own
  const std::string complete = harness::RunRedirected(run).bytes;
  ASSERT_TRUE(complete.ends_with(e2e::NoticeBytes()));
  const auto reach = [&](long kib) {
    const std::optional<harness::RedirectedResult> started = RunRedirectedWithin(run, kib);
    if (!started) return Stage::kNotStarted;
    const harness::RedirectedResult& result = *started;
    EXPECT_TRUE(result.errBytes.empty()) << result.errBytes;
    if (result.exitCode == 0 && result.bytes == complete) return Stage::kCompleted;
    // A prefix of what a complete run writes, then the report.
    std::smatch report;
    EXPECT_EQ(result.exitCode, 7) << "signal " << result.termSignal;
    if (!std::regex_search(result.bytes, report, kReport)) {
      ADD_FAILURE() << "no report: " << result.bytes.substr(0, 200);
      return Stage::kNotStarted;
    }
    const std::string before = result.bytes.substr(0, result.bytes.size() - report.length(0));
    EXPECT_TRUE(complete.starts_with(before)) << before;
    if (before.empty()) return Stage::kStart;
    return before.ends_with("\r\n") ? Stage::kTail : Stage::kPrinting;
  };
  if (const auto stages = Sweep(reach)) {
    EXPECT_EQ(*stages, kRedirectedStages);
  }
}

// A quiet run tells a failed allocation in its one line on standard error, wherever it
// fails: in the reading of the long command line or in the judging of it.
TEST(OutOfMemory, AQuietRunEndsWithItsOneLineOrCompletesSilently) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "AddressSanitizer reserves its shadow memory beyond any of these limits";
#endif
  harness::RedirectedRun run;
  run.args = LongCommandLine();
  // A mask that runs only tomorrow (the real clock's, in the harness's UTC), so that the
  // schedule is sound and today refuses.
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  gmtime_r(&now, &today);
  run.args[0] = "NNNNNNN";
  run.args[0][(today.tm_wday + 1) % 7] = 'Y';
  run.args.insert(run.args.begin(), "-q");
  run.date = "";
  const harness::RedirectedResult complete = harness::RunRedirected(run);
  ASSERT_TRUE(complete.bytes.empty() && complete.errBytes.empty()) << complete.errBytes;
  const auto reach = [&](long kib) {
    const std::optional<harness::RedirectedResult> started = RunRedirectedWithin(run, kib);
    if (!started) return Stage::kNotStarted;
    const harness::RedirectedResult& result = *started;
    EXPECT_EQ(result.bytes, "") << "nothing on standard output";
    if (result.exitCode == complete.exitCode && result.errBytes.empty()) return Stage::kCompleted;
    EXPECT_EQ(result.exitCode, 7) << "signal " << result.termSignal;
    EXPECT_EQ(result.errBytes,
              "quelb: the memory ran out: the run stops with run-time error 7, Out of memory\n");
    return Stage::kStart;
  };
  EXPECT_EQ(Sweep(reach), (std::vector<Stage>{Stage::kStart, Stage::kCompleted}));
}

// The preview tells a failed allocation in one line on standard error, with the status of a
// text it could not write, and never the run's report: it prints the whole preview or nothing.
TEST(OutOfMemory, ThePreviewEndsWithItsOneLineOrCompletes) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "AddressSanitizer reserves its shadow memory beyond any of these limits";
#endif
  harness::RedirectedRun run;
  run.args = LongCommandLine();
  run.args[0] = "MON";  // a command too long for the interpreter: its own line and status 2
  run.args.insert(run.args.begin(), "--next");
  run.date = "";
  const harness::RedirectedResult complete = harness::RunRedirected(run);
  ASSERT_EQ(complete.exitCode, 2) << complete.errBytes;
  const auto reach = [&](long kib) {
    const std::optional<harness::RedirectedResult> started = RunRedirectedWithin(run, kib);
    if (!started) return Stage::kNotStarted;
    const harness::RedirectedResult& result = *started;
    if (result.exitCode == complete.exitCode && result.bytes == complete.bytes &&
        result.errBytes == complete.errBytes) {
      return Stage::kCompleted;
    }
    EXPECT_EQ(result.exitCode, 1) << "signal " << result.termSignal;
    EXPECT_EQ(result.bytes, "") << "nothing on standard output";
    EXPECT_EQ(result.errBytes, "quelb: the memory ran out\n");
    return Stage::kStart;
  };
  EXPECT_EQ(Sweep(reach), (std::vector<Stage>{Stage::kStart, Stage::kCompleted}));
}

TEST(OutOfMemory, OnTheTerminalTheReportTheKeyPromptAndTheTerminalPutBack) {
  harness::TerminalRun run;
  run.args = LongCommandLine();
  run.date = "";
  run.actions = {{.waitFor = "Hit any key", .delayMs = 150, .keys = "k"}};
  const auto reach = [&](long kib) {
    run.addressSpaceKiB = kib;
    harness::TerminalResult result;
    try {
      result = harness::RunOnTerminal(run);
    } catch (const std::exception&) {
      return Stage::kNotStarted;
    }
    std::string text = result.Text();
    text.erase(text.find_last_not_of('\n') + 1);
    EXPECT_EQ(text.find("terminate called"), std::string::npos) << text;
    if (LoaderFailed(result.exitCode, result.termSignal, result.bytes, text)) {
      return Stage::kNotStarted;
    }
    EXPECT_TRUE(result.cursorVisible);
    EXPECT_EQ(result.scrollTop, 1);
    EXPECT_EQ(result.scrollBottom, 0);
    EXPECT_TRUE(result.echoOn && result.canonicalOn);
    if (result.exitCode == 0) return Stage::kCompleted;
    EXPECT_EQ(result.exitCode, 7) << "signal " << result.termSignal << "\n" << text;
    int line = 1;
    while (line <= 25 && !e2e::IsReport(result.Line(line), "Out of memory")) ++line;
    if (line > 23) {
      ADD_FAILURE() << "no report:\n" << text;
      return Stage::kNotStarted;
    }
    EXPECT_EQ(result.Line(line + 1), "");
    EXPECT_EQ(result.Line(line + 2), "Hit any key to return to system");
    EXPECT_EQ(result.actionsDone, 1);
    // The report's line end comes first: an empty line after a completed line, none after
    // a line cut short.
    if (line == 1 || (line == 2 && result.Line(1).empty())) return Stage::kStart;
    if (!result.Line(line - 1).empty()) return Stage::kPrinting;
    EXPECT_TRUE(result.Line(line - 2).starts_with("This is ")) << text;
    return Stage::kTail;
  };
  if (const auto stages = Sweep(reach)) {
    EXPECT_EQ(*stages, kEveryStage);
  }
}

}  // namespace
