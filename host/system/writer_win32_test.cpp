// Writes on the standard output handle: every byte as it is, and each kind of failure told by
// the errno the console understands.
#include "host/system/writer_win32.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "host/system/writer.h"

namespace quelb {
namespace {

// Checks the error mapping directly, then real writes with standard output swapped for a pipe. The
// fixture installs the pipe's write end before each test and puts the saved handle back
// afterwards; WriteAll asks for the standard handle on every call, so it picks up the swap.
TEST(ErrnoOfWriteError, TheNearestErrno) {
  const struct {
    DWORD error;
    int errnoValue;
  } cases[] = {
      {ERROR_BROKEN_PIPE, EPIPE},        {ERROR_NO_DATA, EPIPE},
      {ERROR_PIPE_NOT_CONNECTED, EPIPE}, {ERROR_DISK_FULL, ENOSPC},
      {ERROR_HANDLE_DISK_FULL, ENOSPC},  {ERROR_INVALID_HANDLE, EBADF},
      {ERROR_ACCESS_DENIED, EBADF},      {ERROR_GEN_FAILURE, EIO},
      {ERROR_WRITE_FAULT, EIO},          {ERROR_NOT_READY, EIO},
  };
  for (const auto& [error, errnoValue] : cases) {
    EXPECT_EQ(ErrnoOfWriteError(error), errnoValue) << "system error " << error;
  }
}

// Standard output on a pipe of the test's own for as long as it lives.
class PipedOutput : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = GetStdHandle(STD_OUTPUT_HANDLE);
    // A suggested buffer of 65536 bytes leaves room for the 262 written below, so Write can finish
    // before ReadBack starts on the same thread.
    ASSERT_TRUE(CreatePipe(&read_, &write_, nullptr, 1 << 16));
    SetStdHandle(STD_OUTPUT_HANDLE, write_);
  }
  void TearDown() override {
    SetStdHandle(STD_OUTPUT_HANDLE, saved_);
    // Null when a test has closed the read end itself.
    if (read_ != nullptr) CloseHandle(read_);
    CloseHandle(write_);
  }

  std::string ReadBack(size_t size) {
    std::string bytes(size, '\0');
    size_t at = 0;
    DWORD got = 0;
    // Stops at the expected size because the write end is still open: one more ReadFile would
    // block rather than report the end.
    while (at < size &&
           ReadFile(read_, bytes.data() + at, static_cast<DWORD>(size - at), &got, nullptr) != 0) {
      at += got;
    }
    bytes.resize(at);
    return bytes;
  }

  HANDLE saved_ = nullptr;
  HANDLE read_ = nullptr;
  HANDLE write_ = nullptr;
};

TEST_F(PipedOutput, EveryByteAsItIsWithNoCarriageReturnAdded) {
  std::string bytes;
  for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
  // Brings the total to 256 + 6 = 262 bytes, with a bare LF and a CR LF pair that must both
  // survive.
  bytes += "a\nb\r\nc";
  DescriptorWriter writer(kStandardOutput);
  EXPECT_EQ(writer.Write(bytes), 0);
  EXPECT_EQ(ReadBack(bytes.size()), bytes);
}

TEST_F(PipedOutput, AReaderThatHasGoneIsABrokenPipe) {
  CloseHandle(read_);
  // Keeps TearDown from closing the same handle twice.
  read_ = nullptr;
  EXPECT_EQ(WriteAll(kStandardOutput, "x"), EPIPE);
}

TEST_F(PipedOutput, NoHandleIsABadDescriptor) {
  SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
  EXPECT_EQ(WriteAll(kStandardOutput, "x"), EBADF);
  EXPECT_EQ(WriteAll(kStandardOutput, ""), 0) << "nothing to write is no write";
  // StandardHandle knows 0 to 2; 7 gets INVALID_HANDLE_VALUE, the other value WriteAll refuses
  // besides null.
  EXPECT_EQ(WriteAll(7, "x"), EBADF) << "no standard handle";
}

}  // namespace
}  // namespace quelb
