// Writes to a standard handle: to a console in UTF-16 with WriteConsoleW, whatever its code
// page; to anything else with WriteFile, bytes as they are, with no C runtime text mode to add
// a CR before each LF.
#include "host/system/writer_win32.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include "host/system/wide_text_win32.h"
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

// The UTF-16 of a text goes to the console a buffer on the stack at a time, so that a write
// allocates nothing.
constexpr size_t kConsoleUnits = 512;

int WriteUnits(HANDLE console, std::wstring_view units) {
  while (!units.empty()) {
    DWORD written = 0;
    if (WriteConsoleW(console, units.data(), static_cast<DWORD>(units.size()), &written, nullptr) ==
        0) {
      return ErrnoOfWriteError(GetLastError());
    }
    if (written == 0) return EIO;  // a success that took nothing would never end
    units.remove_prefix(written);
  }
  return 0;
}

// The UTF-8 text in UTF-16, as the console shows it whatever its code page.
int WriteToConsole(HANDLE console, std::string_view text) {
  std::array<wchar_t, kConsoleUnits> room;
  while (!text.empty()) {
    const Utf16Part part = Utf16PartFromUtf8(text, room);
    if (const int error = WriteUnits(console, {room.data(), part.units}); error != 0) {
      return error;
    }
    text.remove_prefix(part.bytes);
  }
  return 0;
}

int WriteToFile(HANDLE handle, std::string_view bytes) {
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

}  // namespace

bool IsConsoleHandle(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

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
  if (bytes.empty()) return 0;
  return IsConsoleHandle(handle) ? WriteToConsole(handle, bytes) : WriteToFile(handle, bytes);
}

}  // namespace quelb
