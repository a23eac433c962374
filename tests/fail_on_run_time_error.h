// The run-time error handler of the unit tests' consoles: a run-time error the code under test
// raises fails the test, at the place in the source the error names.
#pragma once

#include <gtest/gtest.h>

#include "host/console/console.h"
#include "host/system/error_report.h"

namespace quelb {

inline void FailOnRunTimeError(Console& /*console*/, int number, SourceSite where) {
  ADD_FAILURE_AT(where.file, static_cast<int>(where.line)) << "run-time error " << number;
}

}  // namespace quelb
