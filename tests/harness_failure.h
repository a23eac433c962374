// How the harness's own failures are thrown: as std::runtime_error, with what failed and the
// system's word for errno, so that a test says why it could not run the program.
#pragma once

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace harness {

[[noreturn]] inline void Fail(const std::string& what) {
  throw std::runtime_error("harness: " + what + ": " + std::strerror(errno));
}

}  // namespace harness
