// Writes to a file descriptor, whole.
#include <unistd.h>

#include <cerrno>

#include "host/writer.h"

namespace quelb {

// Keeps calling write until the kernel has taken every byte or an error other than an interruption
// ends it.
int DescriptorWriter::Write(std::string_view bytes) { return WriteAll(fd_, bytes); }

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A short write leaves the rest for the next turn.
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

}  // namespace quelb
