// The replaced global operator new and delete. An allocation that fails ends the run through
// OutOfMemory; only an allocation with an alignment of its own, which the two systems' C
// libraries make and free differently, has a side for each system (memory_posix.cpp,
// memory_win32.cpp).
#include "host/process/memory.h"

#include <cstdlib>
#include <new>

#include "host/process/process.h"

namespace quelb {

void OutOfMemory(ErrorSite site) { EndOutOfMemory(site); }

void* Allocate(std::size_t size) {
  void* memory = std::malloc(size != 0 ? size : 1);
  if (memory == nullptr) OutOfMemory(ErrorSite::kAllocationFailed);
  return memory;
}

}  // namespace quelb

namespace {

void* AllocateAlignedOrEnd(std::size_t size, std::align_val_t alignment) {
  void* memory = quelb::AllocateAligned(size, alignment);
  if (memory == nullptr) quelb::OutOfMemory(quelb::ErrorSite::kAlignedAllocationFailed);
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
  return quelb::AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment,
                     const std::nothrow_t& /*tag*/) noexcept {
  return quelb::AllocateAligned(size, alignment);
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t /*size*/) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t /*size*/) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t /*alignment*/) noexcept {
  quelb::FreeAligned(memory);
}
void operator delete[](void* memory, std::align_val_t /*alignment*/) noexcept {
  quelb::FreeAligned(memory);
}
void operator delete(void* memory, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept {
  quelb::FreeAligned(memory);
}
void operator delete[](void* memory, std::size_t /*size*/,
                       std::align_val_t /*alignment*/) noexcept {
  quelb::FreeAligned(memory);
}
void operator delete(void* memory, const std::nothrow_t& /*tag*/) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t& /*tag*/) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t /*alignment*/,
                     const std::nothrow_t& /*tag*/) noexcept {
  quelb::FreeAligned(memory);
}
void operator delete[](void* memory, std::align_val_t /*alignment*/,
                       const std::nothrow_t& /*tag*/) noexcept {
  quelb::FreeAligned(memory);
}
// NOLINTEND(cppcoreguidelines-no-malloc,misc-new-delete-overloads)
