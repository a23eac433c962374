// The environment of one run's program: the harness's base, the faked clock when the run has a
// date (the date-faking library preloaded, its start time, and the run's own shared objects),
// and the test's changes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "faketime_share.h"
#include "harness.h"

namespace harness {

class RunEnvironment {
 public:
  // Throws std::invalid_argument for a date that is not YYYY-MM-DD.
  RunEnvironment(const Launch& run, const std::string& term);

  // "NAME=value" each.
  [[nodiscard]] const std::vector<std::string>& Entries() const { return entries_; }

 private:
  std::optional<FaketimeShare> share_;  // kept for the run, which its processes use
  std::vector<std::string> entries_;
};

// The PATH that `entries` give the program.
std::string PathIn(const std::vector<std::string>& entries);

}  // namespace harness
