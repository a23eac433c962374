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

// The program's standard output and standard error, as the descriptors the writers take: on
// Windows the standard handles behind them.
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// The line end of the program's plain text, such as its preview: LF on Linux, CR LF on
// Windows. The run's own lines always end in CR LF.
std::string_view TextLineEnd();

// A writer on a file descriptor, standard output for the program itself.
class DescriptorWriter final : public Writer {
 public:
  explicit DescriptorWriter(int fd) : fd_(fd) {}
  int Write(std::string_view bytes) override;

 private:
  int fd_;
};

// Hands bytes to the kernel, going on after partial writes and interruptions: 0, or the errno
// of the write that failed. Async-signal-safe. On Windows descriptors 0 to 2 are the standard
// handles: a console is written the UTF-8 text in UTF-16, whatever its code page, anything else
// the bytes with WriteFile in binary; a failure is told by the errno nearest to it:
// EPIPE for a pipe whose reader has gone, ENOSPC for a full disk, EBADF for a handle that is
// not there or not open for writing, EIO for anything else.
int WriteAll(int fd, std::string_view bytes);

}  // namespace quelb
