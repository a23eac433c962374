// The program's own allocation: every operator new of the program takes its memory from
// malloc, and an allocation that fails ends the run with run-time error 7, "Out of memory",
// instead of an exception nobody catches.
#pragma once

#include <cstddef>
#include <new>

#include "host/system/error_sites.h"

namespace quelb {

// Takes `size` bytes from malloc; when there are none, ends the run with run-time error 7:
// the report on standard output, the key prompt when both standard input and standard output
// are the terminal, the terminal put back and exit status 7. That ending allocates nothing,
// so that it works when no memory is left.
void* Allocate(std::size_t size);

// The ending of a failed allocation by itself, raised at `site`.
[[noreturn]] void OutOfMemory(ErrorSite site);

// Memory aligned beyond what malloc gives, for the aligned forms of operator new: null when
// there is none. It is handed back with FreeAligned, never with free, since on Windows it
// comes from a heap of its own.
void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept;
void FreeAligned(void* memory) noexcept;

}  // namespace quelb
