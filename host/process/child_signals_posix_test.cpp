// The child's signals: those the caller ignored stay ignored, the others get their default.
#include "host/process/child_signals_posix.h"

#include <gtest/gtest.h>

#include <csignal>

namespace quelb {
namespace {

// Sets a signal's handling for the test and puts the old one back afterwards.
class SignalHandling {
 public:
  SignalHandling(int signal, void (*handler)(int)) : signal_(signal) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal_, &action, &old_);
  }
  SignalHandling(const SignalHandling&) = delete;
  SignalHandling& operator=(const SignalHandling&) = delete;
  ~SignalHandling() { sigaction(signal_, &old_, nullptr); }

 private:
  int signal_;
  struct sigaction old_ {};
};

TEST(PrepareChildSignals, WhatTheCallerIgnoredStaysIgnoredTheRestGetsItsDefault) {
  sigset_t defaults;
  {
    SignalHandling ignoredInterrupt(SIGINT, SIG_IGN);
    SignalHandling quit(SIGQUIT, SIG_DFL);
    SignalHandling pipe(SIGPIPE, SIG_DFL);
    NoteCallerSignals();
  }
  sigset_t blocked;
  {
    // What the program does with them later does not count: the caller's handling was noted.
    SignalHandling ignoredQuit(SIGQUIT, SIG_IGN);
    posix_spawnattr_t attributes;
    ASSERT_TRUE(PrepareChildSignals(attributes));
    ASSERT_EQ(posix_spawnattr_getsigdefault(&attributes, &defaults), 0);
    ASSERT_EQ(posix_spawnattr_getsigmask(&attributes, &blocked), 0);
    posix_spawnattr_destroy(&attributes);
  }
  NoteCallerSignals();  // the test process's own handling again
  EXPECT_EQ(sigismember(&defaults, SIGINT), 0);
  EXPECT_EQ(sigismember(&defaults, SIGQUIT), 1);
  EXPECT_EQ(sigismember(&defaults, SIGPIPE), 1);
  EXPECT_EQ(sigismember(&blocked, SIGINT) + sigismember(&blocked, SIGTERM), 0);
}

}  // namespace
}  // namespace quelb
