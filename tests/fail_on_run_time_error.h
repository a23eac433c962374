// The run-time error handler of the unit tests' consoles: a run-time error the code under test
// raises fails the test, with the number and the site's address that a report would show.
#pragma once

#include <gtest/gtest.h>

#include "host/console/console.h"
#include "host/system/error_sites.h"

namespace quelb {

inline void FailOnRunTimeError(Console& /*console*/, int number, ErrorSite site) {
  const ReportAddress address = AddressOf(site);
  ADD_FAILURE() << "run-time error " << number << " at address " << std::hex << address.module
                << ":" << address.offset;
}

}  // namespace quelb
