// Where the console's bytes go. A writer hands them to the kernel whole and says how a write
// failed; what a failure means is for its caller to decide. Tests hand the console a writer of
// their own, one that fails for instance.
#pragma once

#include <string_view>

namespace quelb {

class Writer {
 public:
  Writer() = default;
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  virtual ~Writer() = default;

  // Writes all of `bytes`: 0, or the errno of the write that failed.
  virtual int Write(std::string_view bytes) = 0;
};

// A writer on a file descriptor, standard output for the program itself.
class DescriptorWriter final : public Writer {
 public:
  explicit DescriptorWriter(int fd) : fd_(fd) {}
  int Write(std::string_view bytes) override;

 private:
  int fd_;
};

// Hands bytes to the kernel, going on after partial writes and interruptions: 0, or the errno
// of the write that failed. Async-signal-safe.
int WriteAll(int fd, std::string_view bytes);

}  // namespace quelb
