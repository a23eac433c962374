// The Linux clock's other side: the steady clock that the waits on a terminal count their
// deadlines by.
#pragma once

#include <cstdint>

namespace quelb {

// Milliseconds on a clock that only runs forward, from a point of the system's own: for
// deadlines, which a change of the date must not move. Async-signal-safe.
std::int64_t MonotonicMilliseconds();

}  // namespace quelb
