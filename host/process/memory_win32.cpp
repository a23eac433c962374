// Memory aligned beyond malloc's on Windows: the C library's aligned heap, which free cannot
// take back.
#include <malloc.h>

#include <algorithm>

#include "host/process/memory.h"

namespace quelb {

void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
  const std::size_t wanted = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
  return _aligned_malloc(size != 0 ? size : 1, wanted);
}

void FreeAligned(void* memory) noexcept { _aligned_free(memory); }

}  // namespace quelb
