// The console's redirected route, with standard output a pipe: the exact bytes of each
// operation, and the one write per piece that keeps them in order with a child's output.
#include "host/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace quelb {
namespace {

// Standard output turned into a pipe for the length of a test.
class RedirectedOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe2(pipe_, O_CLOEXEC | O_NONBLOCK), 0);
    saved_ = dup(STDOUT_FILENO);
    ASSERT_GE(dup2(pipe_[1], STDOUT_FILENO), 0);
  }
  void TearDown() override {
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    close(pipe_[0]);
    close(pipe_[1]);
  }
  // What was written since the last call.
  std::string Written() {
    std::string bytes;
    char buffer[4096];
    for (ssize_t got = 0; (got = read(pipe_[0], buffer, sizeof buffer)) > 0;) {
      bytes.append(buffer, static_cast<size_t>(got));
    }
    return bytes;
  }

  int pipe_[2] = {-1, -1};
  int saved_ = -1;
};

// One test, as the console is set up once in a process.
TEST_F(RedirectedOutput, EachOperationWritesTheStreamBytes) {
  StartConsole();
  EXPECT_FALSE(OutputIsConsole());
  ClearScreen();
  SetForeground(15);
  EXPECT_EQ(Written(), "") << "clearing and colour write nothing to a stream";

  PrintLine("abc");
  EXPECT_EQ(Written(), "abc\r\n");
  PrintLine("");
  EXPECT_EQ(Written(), "\r\n");

  PrintText(std::string(70, 'x'));
  PrintText(std::string(20, 'y'));
  EXPECT_EQ(Written(), std::string(70, 'x') + "\r\n" + std::string(20, 'y'));
  PrintLine("");
  PrintText("EXECUTING EVENT ");
  PrintLine(std::string(65, 'c'));
  EXPECT_EQ(Written(), "\r\nEXECUTING EVENT \r\n" + std::string(65, 'c') + "\r\n");

  PrintText(std::string("a\rb\nc\0d\x1b", 8));
  EXPECT_EQ(Written(), "a\r\nb\r\ncd\x1b") << "a file gets the bytes unchanged";
  PrintLine("");
  Written();

  // A child writes to the same stream: what the console printed before it is already there.
  PrintLine("before");
  EXPECT_EQ(write(STDOUT_FILENO, "child\n", 6), 6);
  PrintLine("after");
  EXPECT_EQ(Written(), "before\r\nchild\nafter\r\n");

  WriteReport("\r\nType mismatch\r\n");
  EXPECT_EQ(Written(), "\r\nType mismatch\r\n");
}

}  // namespace
}  // namespace quelb
