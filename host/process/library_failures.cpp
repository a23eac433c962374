// What the standard library does when one of its own checks fails. The program is built
// without exceptions, so these replace the library's throwing forms: a string or vector that
// cannot grow is out of memory, run-time error 7, as any other failed allocation; a check
// that only a fault in the program can trip stops it, as an uncaught exception did.
#include <cstdlib>

#include "host/process/memory.h"

// NOLINTBEGIN(bugprone-reserved-identifier)
namespace std {

void __throw_bad_alloc() { quelb::OutOfMemory(quelb::ErrorSite::kLibraryAllocationRefused); }
void __throw_bad_array_new_length() { quelb::OutOfMemory(quelb::ErrorSite::kArrayLengthTooLarge); }
void __throw_length_error(const char* /*what*/) {
  quelb::OutOfMemory(quelb::ErrorSite::kContainerTooLong);
}
void __throw_logic_error(const char* /*what*/) { std::abort(); }
void __throw_out_of_range_fmt(const char* /*format*/, ...) { std::abort(); }

}  // namespace std
// NOLINTEND(bugprone-reserved-identifier)
