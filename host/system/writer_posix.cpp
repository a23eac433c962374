// Writes to a file descriptor, whole.
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "host/system/writer.h"

namespace quelb {

std::string_view TextLineEnd() { return "\n"; }

int DescriptorWriter::Write(std::string_view bytes) { return WriteAll(fd_, bytes); }

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
      // Another program left the descriptor non-blocking, as a terminal shared with it
      // stays: wait until it takes bytes again, as a blocking write would have.
      pollfd ready{.fd = fd, .events = POLLOUT, .revents = 0};
      if (poll(&ready, 1, -1) < 0 && errno != EINTR) return errno;
      continue;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

}  // namespace quelb
