// Writes to a standard handle with WriteFile: bytes as they are, with no C runtime text mode
// to add a CR before each LF.
#include "host/system/writer_win32.h"

#include <algorithm>
#include <cerrno>

#include "host/system/writer.h"

namespace quelb {
namespace {

HANDLE StandardHandle(int fd) {
  switch (fd) {
    case 0:
      return GetStdHandle(STD_INPUT_HANDLE);
    case 1:
      return GetStdHandle(STD_OUTPUT_HANDLE);
    case 2:
      return GetStdHandle(STD_ERROR_HANDLE);
    default:
      return INVALID_HANDLE_VALUE;
  }
}

// One WriteFile takes at most a DWORD's worth.
constexpr size_t kLargestWrite = 1U << 30;

}  // namespace

int ErrnoOfWriteError(DWORD error) {
  switch (error) {
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
      return EPIPE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_INVALID_HANDLE:
    case ERROR_ACCESS_DENIED:
      return EBADF;
    default:
      return EIO;
  }
}

std::string_view TextLineEnd() { return "\r\n"; }

int DescriptorWriter::Write(std::string_view bytes) { return WriteAll(fd_, bytes); }

int WriteAll(int fd, std::string_view bytes) {
  HANDLE handle = StandardHandle(fd);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) {
    return bytes.empty() ? 0 : EBADF;
  }
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto size = static_cast<DWORD>(std::min(bytes.size(), kLargestWrite));
    if (WriteFile(handle, bytes.data(), size, &written, nullptr) == 0) {
      return ErrnoOfWriteError(GetLastError());
    }
    if (written == 0) return EIO;  // a success that took nothing would never end
    bytes.remove_prefix(written);
  }
  return 0;
}

}  // namespace quelb
