// The run loop: polls the program's output until it has exited and its output is drained or
// its time is up, carrying out the test's actions and sending the emulator's answers on the way.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "harness.h"

namespace harness {

class Loop {
 public:
  using Clock = std::chrono::steady_clock;
  using Sink = std::function<void(const char*, size_t)>;

  Loop(pid_t pid, const Launch& run, const std::vector<Action>& actions)
      : pid_(pid), timeoutMs_(run.timeoutMs), actions_(actions) {}

  // The bytes read from `fd` go to `sink`.
  void AddStream(int fd, Sink sink) { streams_.push_back({fd, std::move(sink)}); }
  // Keys (and the emulator's answers) are written to `fd`, which must also be a stream.
  void SetInput(int fd) { input_ = fd; }
  // Whether the output so far shows a text (Action::waitFor).
  void SetShows(std::function<bool(const std::string&)> shows) { shows_ = std::move(shows); }
  void SetResize(std::function<void(int, int)> resize) { resize_ = std::move(resize); }
  // How the input's terminal goes away (Action::hangUp): after it, the input is no stream.
  void SetHangUp(std::function<void()> hangUp) { hangUp_ = std::move(hangUp); }
  // How the terminal is made to take no more output (Action::stopOutput).
  void SetStopOutput(std::function<void()> stopOutput) { stopOutput_ = std::move(stopOutput); }
  // The emulator's answers reach the program `delay` after the question, in order; with a
  // `byteGap`, a byte at a time, each that long after the one before, the next answer behind
  // the last byte of this one.
  void Answer(std::string bytes, std::chrono::milliseconds delay,
              std::chrono::milliseconds byteGap = std::chrono::milliseconds(0));

  void Run();

  // The run's outcome: its exit code (-1 when it ended by a signal or timed out) and the
  // signal that ended it (0 if none).
  [[nodiscard]] int ExitCode() const;
  [[nodiscard]] int TermSignal() const;

  bool timedOut = false;
  int actionsDone = 0;

 private:
  // A descriptor the program writes to, and where its bytes go.
  struct Stream {
    int fd;
    Sink sink;
    bool open = true;
  };

  void Reap(bool block);
  void DoActions(Clock::time_point now);
  void Carry(const Action& action);
  void ReleaseAnswers(Clock::time_point now);
  void Flush();
  void ReadFrom(Stream& stream);
  [[nodiscard]] bool AnyOpen() const;
  [[nodiscard]] bool Done(Clock::time_point now) const;
  void KillAtDeadline(Clock::time_point now);
  [[nodiscard]] std::chrono::milliseconds WaitFrom(Clock::time_point now) const;
  void Poll(std::chrono::milliseconds wait);

  pid_t pid_;
  int timeoutMs_;
  const std::vector<Action>& actions_;
  std::vector<Stream> streams_;
  int input_ = -1;
  std::string pending_;
  std::deque<std::pair<Clock::time_point, std::string>> delayedAnswers_;
  std::function<bool(const std::string&)> shows_;
  std::function<void(int, int)> resize_;
  std::function<void()> hangUp_;
  std::function<void()> stopOutput_;
  int status_ = 0;
  bool exited_ = false;
  bool delaying_ = false;
  Clock::time_point due_;
  Clock::time_point lastData_;
  Clock::time_point deadline_;
  std::optional<Clock::time_point> exitedAt_;
  std::optional<Clock::time_point> killedAt_;
};

}  // namespace harness
