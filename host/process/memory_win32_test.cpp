// The program's own allocation on Windows: memory aligned beyond malloc's comes from and goes
// back to a heap of its own, and an allocation that fails ends the run with error 7 and its
// report on standard output.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "host/process/memory.h"

namespace quelb {
namespace {

struct alignas(256) OverAligned {
  char bytes[300];
};

TEST(AlignedAllocation, OverAlignedObjectsComeAndGo) {
  for (int round = 0; round < 100; ++round) {
    auto* one = new OverAligned;
    auto* many = new OverAligned[5];
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(one) % alignof(OverAligned), 0U);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(many) % alignof(OverAligned), 0U);
    one->bytes[299] = 'x';
    many[4].bytes[299] = 'y';
    delete one;
    delete[] many;
  }
  auto* unthrown = new (std::nothrow) OverAligned;
  ASSERT_NE(unthrown, nullptr);
  delete unthrown;
}

// The death test's standard output goes where its matcher reads, standard error.
void OutputToStandardError() { SetStdHandle(STD_OUTPUT_HANDLE, GetStdHandle(STD_ERROR_HANDLE)); }

TEST(AllocationDeathTest, MemoryThatIsNotThereEndsTheRunWithErrorSeven) {
  EXPECT_EXIT(
      {
        // More than any address space holds; the report names the failed allocation's site.
        OutputToStandardError();
        ::operator delete(::operator new(PTRDIFF_MAX));
      },
      testing::ExitedWithCode(7), "Out of memory in module QUELB    at address 0005:0012");
  EXPECT_EXIT(
      {
        OutputToStandardError();
        ::operator delete (::operator new (PTRDIFF_MAX, std::align_val_t{256}),
                           std::align_val_t{256});
      },
      testing::ExitedWithCode(7), "Out of memory in module QUELB    at address 0005:001C");
}

}  // namespace
}  // namespace quelb
