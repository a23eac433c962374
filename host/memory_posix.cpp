// The ending of a failed allocation on Linux. The report is written from a buffer on the
// stack, the restore bytes are those the terminal already keeps, and the key prompt's wait
// allocates nothing, so the ending needs no memory.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "host/error_report.h"
#include "host/memory.h"
#include "host/terminal.h"
#include "host/writer.h"

namespace quelb {
namespace {

// How long keys typed before the key prompt are still thrown away, as after any other error.
constexpr int kKeyPauseMilliseconds = 100;

std::atomic<bool> ending{false};

}  // namespace

void OutOfMemory(const char* file, unsigned line) {
  // A second failure, as from a signal handler during the first one's report, adds nothing.
  if (ending.exchange(true)) _exit(kOutOfMemory);
  ReportBuffer buffer;
  WriteAll(STDOUT_FILENO, FormatErrorReport(kOutOfMemory, CallSiteOf(file, line), buffer));
  // In the background there is no keyboard to wait for: reading it would stop the program.
  if (isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1 && InForeground(STDIN_FILENO)) {
    WriteAll(STDOUT_FILENO, "\r\nHit any key to return to system");
    AwaitKey(kKeyPauseMilliseconds);
    WriteAll(STDOUT_FILENO, "\r\n");
  }
  RestoreTerminal();
  // exit() would run the destructors of static objects, and they may free or allocate.
  _exit(kOutOfMemory);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
  void* memory = nullptr;
  const std::size_t wanted = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
  return posix_memalign(&memory, wanted, size != 0 ? size : 1) == 0 ? memory : nullptr;
}

// NOLINTNEXTLINE(cppcoreguidelines-no-malloc): posix_memalign's memory goes back to free
void FreeAligned(void* memory) noexcept { std::free(memory); }

}  // namespace quelb
