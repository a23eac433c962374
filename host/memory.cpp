// The replaced global operator new and delete, and the ending of a failed allocation. The
// report is written from a buffer on the stack, the restore bytes are those the terminal
// already keeps, and the key prompt's wait allocates nothing, so the ending needs no memory.
#include "host/memory.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "host/error_report.h"
#include "host/terminal.h"
#include "host/writer.h"

namespace quelb {
namespace {

// How long keys typed before the key prompt are still thrown away, as after any other error.
constexpr int kKeyPauseMilliseconds = 100;

std::atomic<bool> ending{false};

}  // namespace

void* Allocate(std::size_t size) {
  void* memory = std::malloc(size != 0 ? size : 1);
  if (memory == nullptr) OutOfMemory();
  return memory;
}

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

}  // namespace quelb

namespace {

void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
  void* memory = nullptr;
  const std::size_t wanted = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
  return posix_memalign(&memory, wanted, size != 0 ? size : 1) == 0 ? memory : nullptr;
}

void* AllocateAlignedOrEnd(std::size_t size, std::align_val_t alignment) {
  void* memory = AllocateAligned(size, alignment);
  if (memory == nullptr) quelb::OutOfMemory();
  return memory;
}

}  // namespace

// NOLINTBEGIN(cppcoreguidelines-no-malloc,misc-new-delete-overloads)
void* operator new(std::size_t size) { return quelb::Allocate(size); }
void* operator new[](std::size_t size) { return quelb::Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return AllocateAlignedOrEnd(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return AllocateAlignedOrEnd(size, alignment);
}

// A caller that asks for nothrow has a way on without the memory (a temporary buffer that a
// sort can do without), so these give it null, as the standard says.
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
  return std::malloc(size != 0 ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
  return std::malloc(size != 0 ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t alignment,
                   const std::nothrow_t& /*tag*/) noexcept {
  return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment,
                     const std::nothrow_t& /*tag*/) noexcept {
  return AllocateAligned(size, alignment);
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t /*size*/) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t /*size*/) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t /*alignment*/) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t /*alignment*/) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t /*size*/,
                       std::align_val_t /*alignment*/) noexcept {
  std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t& /*tag*/) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t& /*tag*/) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t /*alignment*/,
                     const std::nothrow_t& /*tag*/) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::align_val_t /*alignment*/,
                       const std::nothrow_t& /*tag*/) noexcept {
  std::free(memory);
}
// NOLINTEND(cppcoreguidelines-no-malloc,misc-new-delete-overloads)
