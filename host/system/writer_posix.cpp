// Writes to a file descriptor, whole.
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "host/system/writer.h"

namespace quelb {
namespace {

// Another program left the descriptor non-blocking, as a terminal shared with it stays: waits
// until it takes bytes again, as a blocking write would have. Gives 0, or the error.
int AwaitWritable(int fd) {
  pollfd ready{.fd = fd, .events = POLLOUT, .revents = 0};
  if (poll(&ready, 1, -1) < 0 && errno != EINTR) return errno;
  return 0;
}

// The rest of a write that the first call did not take whole: continued after a partial
// write, a signal or a descriptor that would block. Kept out of WriteAll, so that a piece
// written whole pays for no frame of this loop.
[[gnu::noinline]] int WriteRest(int fd, std::string_view bytes, ssize_t written) {
  while (true) {
    if (written >= 0) {
      bytes.remove_prefix(static_cast<size_t>(written));
      if (bytes.empty()) return 0;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (const int error = AwaitWritable(fd); error != 0) return error;
    } else if (errno != EINTR) {
      return errno;
    }
    written = write(fd, bytes.data(), bytes.size());
  }
}

}  // namespace

std::string_view TextLineEnd() { return "\n"; }

int DescriptorWriter::Write(std::string_view bytes) { return WriteAll(fd_, bytes); }

// A piece is written in one call nearly always, so that call is all the common case pays for.
int WriteAll(int fd, std::string_view bytes) {
  if (bytes.empty()) return 0;
  const ssize_t written = write(fd, bytes.data(), bytes.size());
  if (written == static_cast<ssize_t>(bytes.size())) return 0;
  return WriteRest(fd, bytes, written);
}

}  // namespace quelb
