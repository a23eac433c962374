// Writes handed to the kernel whole, and the errno of each kind of failure handed back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "host/system/writer.h"

namespace quelb {
namespace {

// Sends strings through pipes, or at a descriptor bound to fail, and checks both the returned
// errno and what the far end reads. The first test needs no second thread, since 20000 bytes fit
// in a default Linux pipe; the second overfills one while a thread drains it.
TEST(WriteAll, WritesEveryByte) {
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  const std::string bytes(20000, 'x');
  EXPECT_EQ(DescriptorWriter(ends[1]).Write(bytes), 0);
  close(ends[1]);
  std::string read_back;
  char buffer[4096];
  for (ssize_t got = 0; (got = read(ends[0], buffer, sizeof buffer)) > 0;) {
    read_back.append(buffer, static_cast<size_t>(got));
  }
  close(ends[0]);
  EXPECT_EQ(read_back, bytes);
}

TEST(WriteAll, WaitsOnADescriptorLeftNonBlocking) {
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  // Only the write end is non-blocking, so the reader thread still sleeps in read until bytes or
  // the end arrive.
  ASSERT_EQ(fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
  // Several times what the pipe holds, read only after the writer has found it full.
  const std::string bytes(300000, 'y');
  std::string read_back;
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    char buffer[4096];
    for (ssize_t got = 0; (got = read(ends[0], buffer, sizeof buffer)) > 0;) {
      read_back.append(buffer, static_cast<size_t>(got));
    }
  });
  EXPECT_EQ(WriteAll(ends[1], bytes), 0);
  // Must come before the join: the reader's loop ends only once read returns 0, after the last
  // write end is closed.
  close(ends[1]);
  reader.join();
  close(ends[0]);
  EXPECT_EQ(read_back.size(), bytes.size());
}

TEST(WriteAll, HandsBackTheErrnoOfAFailedWrite) {
  // By default SIGPIPE would kill the test process before write could return EPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  close(ends[0]);
  EXPECT_EQ(WriteAll(ends[1], "x"), EPIPE) << "the reader has gone";
  close(ends[1]);
  EXPECT_EQ(WriteAll(ends[1], "x"), EBADF) << "a closed descriptor";
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (full >= 0) {
    EXPECT_EQ(WriteAll(full, "x"), ENOSPC);
    close(full);
  }
  // The descriptor is already closed, so 0 here shows that empty input returns before any failure
  // is reported.
  EXPECT_EQ(WriteAll(ends[1], ""), 0) << "nothing to write is no write";
}

}  // namespace
}  // namespace quelb
