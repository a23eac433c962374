// The run's endings, the same on every system over the primitives of
// host/process/standard_console.h: the report, the key prompt's text and order, the display put
// back and the process left.
#include "host/process/process.h"

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "host/process/standard_console.h"
#include "host/system/error_report.h"
#include "host/system/writer.h"
#include "host/terminal/key_wait.h"

namespace quelb {
namespace {

// How long keys typed before the key prompt are still thrown away.
constexpr int kKeyPauseMilliseconds = 100;

constexpr std::string_view kLineEnd = "\r\n";

// Set by the first ending of a failed allocation.
std::atomic<bool> outOfMemory{false};
// Set once at the start, before anything can fail.
std::atomic<Endings> endingsInForce{Endings::kReported};

// The prompt and its wait, written by `write` (a callable taking the bytes), the key read as
// a character of `encoding`.
template <typename Write>
void AskForKey(const Write& write, Encoding encoding, const std::function<void()>& afterSignal) {
  write(kKeyPrompt);
  AwaitKey(kKeyPauseMilliseconds, encoding, afterSignal);
  write(kLineEnd);
}

// Everything the program said went out as it was said, and nothing it holds needs tearing
// down, so the process ends at once: exit()'s handlers and the destructors of static objects
// may free or allocate.
[[noreturn]] void LeaveProcess(int status) { std::_Exit(status); }

}  // namespace

void ChooseEndings(Endings endings) { endingsInForce.store(endings); }

void StartProcess(Endings endings) {
  ChooseEndings(endings);
  CatchProcessSignals(endings);
}

void EndRun(Console& console, int status) {
  console.Lend();
  LeaveProcess(status);
}

void RunTimeError(Console& console, int number, ErrorSite site) {
  ReportBuffer buffer;
  console.WriteReport(FormatErrorReport(number, AddressOf(site), buffer));
  if (console.InputIsConsole() && console.OutputIsConsole() && KeyboardIsOurs()) {
    // A stop and its continue interrupt the wait: the console sets the display up again.
    AskForKey([&console](std::string_view bytes) { console.WriteReport(bytes); },
              console.KeyEncoding(), [&console] { console.Resume(); });
  }
  EndRun(console, number);
}

void EndOutOfMemory(ErrorSite site) {
  const Endings endings = endingsInForce.load();
  const int status = endings == Endings::kPlainText ? kPlainTextFailed : kOutOfMemory;
  // A second failure, as from a signal handler during the first one's report, adds nothing.
  if (outOfMemory.exchange(true)) LeaveProcess(status);
  if (endings != Endings::kReported) {
    WriteAll(kStandardError,
             endings == Endings::kQuiet ? kQuietOutOfMemory : kPlainTextOutOfMemory);
    WriteAll(kStandardError, TextLineEnd());
    LeaveProcess(status);
  }
  const auto write = [](std::string_view bytes) { WriteAll(kStandardOutput, bytes); };
  ReportBuffer buffer;
  write(FormatErrorReport(kOutOfMemory, AddressOf(site), buffer));
  if (IsConsole(StandardHandle::kInput) && IsConsole(StandardHandle::kOutput) && KeyboardIsOurs()) {
    // The locale cannot be asked without allocating: the key is read by UTF-8's rules, the
    // common locale's. In another locale only a key with a byte above 0x7F differs: a byte
    // read behind one that would lead a UTF-8 character is put back into the terminal's input,
    // and the rest of a character UTF-8 does not continue is left there.
    AskForKey(write, Encoding::kUtf8, {});
  }
  PutConsoleBack();
  LeaveProcess(kOutOfMemory);
}

}  // namespace quelb
