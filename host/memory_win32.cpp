// The ending of a failed allocation on Windows. The report is written from a buffer on the
// stack, the console is put back from what it already keeps, and the key prompt's wait
// allocates nothing, so the ending needs no memory.
#include <malloc.h>
#include <windows.h>

#include <algorithm>
#include <atomic>

#include "host/console_win32.h"
#include "host/error_report.h"
#include "host/key_wait_win32.h"
#include "host/memory.h"
#include "host/writer.h"

namespace quelb {
namespace {

// How long keys typed before the key prompt are still thrown away, as after any other error.
constexpr int kKeyPauseMilliseconds = 100;

std::atomic<bool> ending{false};

bool IsConsole(DWORD standardHandle) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(standardHandle), &mode) != 0;
}

}  // namespace

void OutOfMemory(const char* file, unsigned line) {
  // A second failure, as from the console's control handler during the first one's report,
  // adds nothing.
  if (ending.exchange(true)) ExitProcess(kOutOfMemory);
  ReportBuffer buffer;
  WriteAll(kStandardOutput, FormatErrorReport(kOutOfMemory, CallSiteOf(file, line), buffer));
  if (IsConsole(STD_INPUT_HANDLE) && IsConsole(STD_OUTPUT_HANDLE)) {
    WriteAll(kStandardOutput, "\r\nHit any key to return to system");
    AwaitConsoleKey(StandardConsoleInput(), kKeyPauseMilliseconds);
    WriteAll(kStandardOutput, "\r\n");
  }
  RestoreConsole();
  // exit() would run the destructors of static objects, and they may free or allocate.
  ExitProcess(kOutOfMemory);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
  const std::size_t wanted = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
  return _aligned_malloc(size != 0 ? size : 1, wanted);
}

void FreeAligned(void* memory) noexcept { _aligned_free(memory); }

}  // namespace quelb
