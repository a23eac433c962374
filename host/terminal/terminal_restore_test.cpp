// The restore routine: its bytes sent whole.
#include "host/terminal/terminal_restore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace quelb {
namespace {

// Puts a pipe in the place of standard output, restores the terminal twice, the second time with
// empty bytes, and checks that the pipe holds the first bytes exactly once.
TEST(RestoreTerminal, SendsRestoreBytesWholeHoweverLong) {
  int pipe[2];
  ASSERT_EQ(pipe2(pipe, O_CLOEXEC | O_NONBLOCK), 0);
  const int saved = dup(STDOUT_FILENO);
  ASSERT_GE(dup2(pipe[1], STDOUT_FILENO), 0);
  std::string bytes;
  for (int i = 0; bytes.size() < 5000; ++i) bytes += "\033[" + std::to_string(i) + "m";
  SetRestoreBytes(bytes);
  RestoreTerminal();
  SetRestoreBytes("");
  RestoreTerminal();
  dup2(saved, STDOUT_FILENO);
  close(saved);
  // One byte larger than expected, so that a surplus byte lengthens the result and fails the
  // comparison.
  std::string written(bytes.size() + 1, '\0');
  const ssize_t got = read(pipe[0], written.data(), written.size());
  close(pipe[0]);
  close(pipe[1]);
  ASSERT_GE(got, 0);
  written.resize(static_cast<size_t>(got));
  EXPECT_EQ(written, bytes) << "restored " << got << " of " << bytes.size() << " bytes";
}

}  // namespace
}  // namespace quelb
