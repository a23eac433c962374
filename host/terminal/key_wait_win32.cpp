// The wait for a key, on the console of standard input.
#include "host/terminal/key_wait_win32.h"

#include <atomic>
#include <functional>

#include "host/terminal/key_wait.h"

namespace quelb {
namespace {

// Whether a wait is going on, from before its mode is set to after the mode is put back; and
// the event that ends the standard console's wait as a key would, set from a control handler's
// thread. It is never reset: the process ends after its one key prompt.
std::atomic<bool> keyWaitGoingOn{false};
HANDLE keyWaitEnded = nullptr;

class StandardInput final : public ConsoleInput {
 public:
  StandardInput() { keyWaitEnded = CreateEventW(nullptr, TRUE, FALSE, nullptr); }

  void Pause(int milliseconds) override { Sleep(static_cast<DWORD>(milliseconds)); }
  void Flush() override { FlushConsoleInputBuffer(Handle()); }
  bool GetMode(DWORD& mode) override { return GetConsoleMode(Handle(), &mode) != 0; }
  void SetMode(DWORD mode) override { SetConsoleMode(Handle(), mode); }
  // A console whose handle cannot be waited for is read all the same.
  bool Read(INPUT_RECORD& record) override {
    const HANDLE either[] = {keyWaitEnded, Handle()};
    if (keyWaitEnded != nullptr &&
        WaitForMultipleObjects(2, either, FALSE, INFINITE) == WAIT_OBJECT_0) {
      return false;
    }
    DWORD got = 0;
    return ReadConsoleInputW(Handle(), &record, 1, &got) != 0 && got == 1;
  }

 private:
  static HANDLE Handle() { return GetStdHandle(STD_INPUT_HANDLE); }
};

bool IsKeyPress(const INPUT_RECORD& record) {
  return record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown != 0;
}

// The console behind standard input.
ConsoleInput& StandardConsoleInput() {
  static StandardInput input;
  return input;
}

}  // namespace

bool EndKeyWaitAsKey() {
  if (!keyWaitGoingOn.load() || keyWaitEnded == nullptr) return false;
  SetEvent(keyWaitEnded);
  return true;
}

void AwaitKey(ConsoleInput& input, int pauseMilliseconds) {
  DWORD mode = 0;
  if (!input.GetMode(mode)) return;
  // Before the mode changes and until it is back, so that a control event never ends the
  // process with processed input left off.
  keyWaitGoingOn = true;
  input.SetMode(mode & ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT));
  input.Pause(pauseMilliseconds);
  input.Flush();
  INPUT_RECORD record{};
  while (input.Read(record) && !IsKeyPress(record)) {
  }
  input.SetMode(mode);
  keyWaitGoingOn = false;
}

// A console stops no program: there is no signal to set anything up again after.
void AwaitKey(int pauseMilliseconds, Encoding /*encoding*/,
              const std::function<void()>& /*afterSignal*/) {
  AwaitKey(StandardConsoleInput(), pauseMilliseconds);
}

}  // namespace quelb
