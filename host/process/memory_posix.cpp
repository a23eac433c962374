// Memory aligned beyond malloc's on Linux: posix_memalign's, handed back with free.
#include <algorithm>
#include <cstdlib>

#include "host/process/memory.h"

namespace quelb {

void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
  void* memory = nullptr;
  const std::size_t wanted = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
  return posix_memalign(&memory, wanted, size != 0 ? size : 1) == 0 ? memory : nullptr;
}

// NOLINTNEXTLINE(cppcoreguidelines-no-malloc): posix_memalign's memory goes back to free
void FreeAligned(void* memory) noexcept { std::free(memory); }

}  // namespace quelb
