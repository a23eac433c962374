// The run's environment, as harness.h describes it: the base first, then the faked clock
// and the sanitizer options, then the test's changes over all of them.
#include "run_environment.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "harness_failure.h"

namespace harness {
namespace {

constexpr const char* kFaketimeLibrary = QUELB_FAKETIME_LIBRARY;
constexpr const char* kBasePath = "/usr/local/bin:/usr/bin:/bin";

bool IsDate(const std::string& date) {
  if (date.size() != 10) {
    return false;
  }
  for (size_t i = 0; i < date.size(); ++i) {
    const bool dash = i == 4 || i == 7;
    if (dash ? date[i] != '-' : (date[i] < '0' || date[i] > '9')) {
      return false;
    }
  }
  return true;
}

std::string_view NameOf(std::string_view entry) { return entry.substr(0, entry.find('=')); }

// Sets ("NAME=value") or removes ("NAME") one variable.
void Change(std::vector<std::string>& env, const std::string& change) {
  const std::string_view name = NameOf(change);
  std::erase_if(env, [name](const std::string& entry) { return NameOf(entry) == name; });
  if (change.find('=') != std::string::npos) {
    env.push_back(change);
  }
}

std::vector<std::string> BaseEnvironment(const std::string& term) {
  std::vector<std::string> env = {std::string("PATH=") + kBasePath, "TERM=" + term, "LANG=C.UTF-8",
                                  "TZ=UTC", "SHELL=/bin/sh"};
  if (const char* home = std::getenv("HOME")) {
    env.push_back(std::string("HOME=") + home);
  }
  return env;
}

void AddFakedClock(std::vector<std::string>& env, const std::string& date,
                   const FaketimeShare& share) {
  if (::access(kFaketimeLibrary, R_OK) != 0) {
    Fail(std::string("cannot read ") + kFaketimeLibrary);
  }
  env.push_back(std::string("LD_PRELOAD=") + kFaketimeLibrary);
  // A start time: the faked clock runs on from there, so sleeps and deadlines still work.
  env.push_back("FAKETIME=@" + date + " 12:00:00");
  env.push_back("FAKETIME_SHARED=" + share.Names());
}

void AddSanitizerOptions(std::vector<std::string>& env) {
  // A program built with AddressSanitizer would refuse to start behind the preloaded library.
  std::string asan = "verify_asan_link_order=0";
  if (const char* inherited = std::getenv("ASAN_OPTIONS");
      inherited != nullptr && *inherited != '\0') {
    asan = std::string(inherited) + ":" + asan;
  }
  env.push_back("ASAN_OPTIONS=" + asan);
  for (const char* name : {"UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) {
      env.push_back(std::string(name) + "=" + value);
    }
  }
}

}  // namespace

RunEnvironment::RunEnvironment(const Launch& run, const std::string& term)
    : entries_(BaseEnvironment(term)) {
  if (!run.date.empty()) {
    if (!IsDate(run.date)) {
      throw std::invalid_argument("harness: the date must be YYYY-MM-DD, not '" + run.date + "'");
    }
    AddFakedClock(entries_, run.date, share_.emplace());
  }
  AddSanitizerOptions(entries_);
  for (const std::string& change : run.env) {
    Change(entries_, change);
  }
}

std::string PathIn(const std::vector<std::string>& entries) {
  std::string path = kBasePath;
  for (const std::string& entry : entries) {
    if (NameOf(entry) == "PATH") {
      path = entry.substr(5);
    }
  }
  return path;
}

}  // namespace harness
