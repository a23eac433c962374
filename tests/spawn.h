// The program's start: the descriptors, pipes and pseudo-terminal it is wired to, and its
// start in a session of its own with the run's signals, limits and working directory.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "harness.h"

namespace harness {

// An owned file descriptor.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~Fd() { Close(); }

  [[nodiscard]] int get() const { return fd_; }
  void Close();

 private:
  int fd_ = -1;
};

void SetNonBlocking(int fd);

struct Pipe {
  Fd read;
  Fd write;
};

// Both ends close-on-exec.
Pipe MakePipe();
Fd OpenDevNull(int mode);

// A pseudo-terminal whose line discipline starts as a UTF-8 terminal emulator leaves it.
struct Pty {
  Fd master;
  Fd slave;
};

Pty OpenPty(int rows, int cols);

// How the child's standard descriptors are laid out; -1 closes one.
struct Wiring {
  int in = -1;
  int out = -1;
  int err = -1;
  int controllingTerminal = -1;  // made the child's controlling terminal when not -1
  bool nonBlockingIn = false;    // standard input's file description set O_NONBLOCK
};

// Starts the run's binary with `env` in a session of its own; throws when it cannot be
// executed.
pid_t Spawn(const Launch& run, const std::vector<std::string>& env, const Wiring& wiring);

}  // namespace harness
