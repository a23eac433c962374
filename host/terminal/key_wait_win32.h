// The key prompt's wait on the Windows console: keys typed before it thrown away, one key
// press read from the console's input with processed input off, and the input mode put back;
// a Ctrl-C or Ctrl-Break event counts as the key. The console's input operations sit behind an
// interface, so that a test can play the console.
#pragma once

#include <windows.h>

namespace quelb {

// What the wait asks of the console's input.
class ConsoleInput {
 public:
  ConsoleInput() = default;
  ConsoleInput(const ConsoleInput&) = delete;
  ConsoleInput& operator=(const ConsoleInput&) = delete;
  virtual ~ConsoleInput() = default;

  virtual void Pause(int milliseconds) = 0;
  // Throws away the input records that wait to be read.
  virtual void Flush() = 0;
  virtual bool GetMode(DWORD& mode) = 0;
  virtual void SetMode(DWORD mode) = 0;
  // Waits for the next input record; false when there is none to come: the console is gone,
  // or the wait was ended as by a key (EndKeyWaitAsKey).
  virtual bool Read(INPUT_RECORD& record) = 0;
};

// From a console control handler's thread: a Ctrl-C or Ctrl-Break event while the standard
// console's wait is going on ends it as a key would. True when a wait was going on (from its
// start to its end, the pause included), so that the event is the program's to handle.
bool EndKeyWaitAsKey();

// The key wait on `input`, which AwaitKey(pause, afterSignal) runs on the console behind
// standard input: after `pauseMilliseconds` the keys typed so far are thrown away, and the
// first key-down record ends the wait. Processed input is off meanwhile, so that Ctrl-C is a
// key like any other where the console delivers it. Nothing when `input` is no console;
// returns when it is closed. Allocates nothing, for the ending of a failed allocation.
void AwaitKey(ConsoleInput& input, int pauseMilliseconds);

}  // namespace quelb
