// The run loop's turns: reap the program, carry out the actions that are due, hand on the
// answers that are due, then stop, or poll the streams once.
#include "run_loop.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>

#include "harness_failure.h"

namespace harness {
namespace {

using std::chrono::milliseconds;
using Clock = Loop::Clock;

// Once the program has exited, how long to go on reading when something it left behind still
// holds its output open.
constexpr milliseconds kDrainAfterExit{300};
// After the time-out kill, how long to go on reading before giving up on the output.
constexpr milliseconds kDrainAfterKill{3000};
// How often the loop looks whether the program has exited.
constexpr milliseconds kExitCheck{10};

// How long from `now` until `then`, rounded up; nothing when it is past.
milliseconds Until(Clock::time_point then, Clock::time_point now) {
  return std::chrono::ceil<milliseconds>(std::max(then - now, Clock::duration{}));
}

}  // namespace

void Loop::Answer(std::string bytes, milliseconds delay, milliseconds byteGap) {
  if (byteGap.count() > 0) {
    Clock::time_point at = Clock::now() + delay;
    if (!delayedAnswers_.empty()) at = std::max(at, delayedAnswers_.back().first);
    for (const char byte : bytes) {
      at += byteGap;
      delayedAnswers_.emplace_back(at, std::string(1, byte));
    }
  } else if (delay.count() <= 0 && delayedAnswers_.empty()) {
    pending_ += bytes;
  } else {
    delayedAnswers_.emplace_back(Clock::now() + delay, std::move(bytes));
  }
}

void Loop::Run() {
  deadline_ = Clock::now() + milliseconds(timeoutMs_);
  lastData_ = Clock::now();
  for (;;) {
    Reap(false);
    const Clock::time_point now = Clock::now();
    if (exited_ && !exitedAt_) {
      exitedAt_ = now;
    }
    DoActions(now);
    ReleaseAnswers(now);
    if (Done(now)) {
      break;
    }
    KillAtDeadline(now);
    Poll(WaitFrom(now));
  }
  Reap(true);
}

int Loop::ExitCode() const { return WIFEXITED(status_) && !timedOut ? WEXITSTATUS(status_) : -1; }

int Loop::TermSignal() const { return WIFSIGNALED(status_) ? WTERMSIG(status_) : 0; }

void Loop::Reap(bool block) {
  while (!exited_) {
    const pid_t got = ::waitpid(pid_, &status_, block ? 0 : WNOHANG);
    if (got == pid_) {
      exited_ = true;
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else if (got < 0) {
      Fail("waitpid");
    }
    if (!block) {
      return;
    }
  }
}

void Loop::DoActions(Clock::time_point now) {
  while (!exited_ && !timedOut && static_cast<size_t>(actionsDone) < actions_.size()) {
    const Action& action = actions_[actionsDone];
    if (!delaying_) {
      if (!action.waitFor.empty() && !(shows_ && shows_(action.waitFor))) {
        return;
      }
      delaying_ = true;
      due_ = now + milliseconds(action.delayMs);
    }
    if (now < due_) {
      return;
    }
    Carry(action);
    delaying_ = false;
    ++actionsDone;
  }
}

void Loop::Carry(const Action& action) {
  if (action.rows > 0 && resize_) {
    resize_(action.rows, action.cols);
  }
  if (action.stopOutput && stopOutput_) {
    stopOutput_();
  }
  if (input_ >= 0) {
    pending_ += action.keys;
    Flush();
  }
  if (action.signal != 0 && action.toForeground) {
    const pid_t group = input_ >= 0 ? ::tcgetpgrp(input_) : -1;
    if (group > 0) {
      ::kill(-group, action.signal);
    }
  } else if (action.signal != 0) {
    ::kill(pid_, action.signal);
  }
  if (action.hangUp && hangUp_ && input_ >= 0) {
    for (Stream& stream : streams_) {
      stream.open = stream.open && stream.fd != input_;
    }
    pending_.clear();
    input_ = -1;
    hangUp_();
  }
}

void Loop::ReleaseAnswers(Clock::time_point now) {
  while (!delayedAnswers_.empty() && delayedAnswers_.front().first <= now) {
    pending_ += delayedAnswers_.front().second;
    delayedAnswers_.pop_front();
  }
}

void Loop::Flush() {
  while (!pending_.empty()) {
    const ssize_t wrote = ::write(input_, pending_.data(), pending_.size());
    if (wrote > 0) {
      pending_.erase(0, static_cast<size_t>(wrote));
    } else if (wrote < 0 && errno == EINTR) {
      continue;
    } else if (wrote < 0 && errno == EAGAIN) {
      return;
    } else {
      pending_.clear();  // nobody reads the terminal any more
    }
  }
}

// One read per turn of the loop, so that a program that never stops writing cannot keep the
// actions and the deadline waiting.
void Loop::ReadFrom(Stream& stream) {
  std::array<char, 65536> buffer{};
  ssize_t got = 0;
  do {
    got = ::read(stream.fd, buffer.data(), buffer.size());
  } while (got < 0 && errno == EINTR);
  if (got > 0) {
    stream.sink(buffer.data(), static_cast<size_t>(got));
    lastData_ = Clock::now();
  } else if (got == 0 || errno != EAGAIN) {
    // End of file, or EIO from a terminal whose other side is closed everywhere.
    stream.open = false;
    if (stream.fd == input_) {
      pending_.clear();
    }
  }
}

bool Loop::AnyOpen() const {
  return std::ranges::any_of(streams_, [](const Stream& stream) { return stream.open; });
}

bool Loop::Done(Clock::time_point now) const {
  if (!AnyOpen() && exited_) {
    return true;
  }
  // Something the program left behind may hold its output open, even go on writing.
  if (exitedAt_ && (now - std::max(*exitedAt_, lastData_) >= kDrainAfterExit || now >= deadline_)) {
    return true;
  }
  return killedAt_ && now - *killedAt_ >= kDrainAfterKill;
}

void Loop::KillAtDeadline(Clock::time_point now) {
  if (killedAt_ || exited_ || now < deadline_) {
    return;
  }
  // The program leads its own process group: end it and whatever it started.
  ::kill(-pid_, SIGKILL);
  ::kill(pid_, SIGKILL);
  timedOut = true;
  killedAt_ = now;
}

milliseconds Loop::WaitFrom(Clock::time_point now) const {
  milliseconds wait = exited_ ? kDrainAfterExit : kExitCheck;
  if (delaying_) {
    wait = std::min(wait, Until(due_, now));
  }
  if (!delayedAnswers_.empty()) {
    wait = std::min(wait, Until(delayedAnswers_.front().first, now));
  }
  return wait;
}

// Waits up to `wait` for the open streams, then writes what is pending to the input and reads
// once from each stream that has something.
void Loop::Poll(milliseconds wait) {
  std::vector<pollfd> fds;
  for (const Stream& stream : streams_) {
    if (!stream.open) {
      continue;
    }
    const auto wantWrite = stream.fd == input_ && !pending_.empty();
    fds.push_back({stream.fd, static_cast<short>(POLLIN | (wantWrite ? POLLOUT : 0)), 0});
  }
  if (fds.empty()) {
    ::poll(nullptr, 0, static_cast<int>(wait.count()));
    return;
  }
  if (::poll(fds.data(), fds.size(), static_cast<int>(wait.count())) < 0) {
    if (errno == EINTR) {
      return;
    }
    Fail("poll");
  }
  for (const pollfd& polled : fds) {
    if (polled.revents == 0) {
      continue;
    }
    for (Stream& stream : streams_) {
      if (stream.fd != polled.fd || !stream.open) {
        continue;
      }
      if ((polled.revents & POLLOUT) != 0) {
        Flush();
      }
      if ((polled.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        ReadFrom(stream);
      }
    }
  }
}

}  // namespace harness
