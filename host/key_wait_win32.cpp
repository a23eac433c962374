// The wait for a key, on the console of standard input.
#include "host/key_wait_win32.h"

namespace quelb {
namespace {

class StandardInput final : public ConsoleInput {
 public:
  void Pause(int milliseconds) override { Sleep(static_cast<DWORD>(milliseconds)); }
  void Flush() override { FlushConsoleInputBuffer(Handle()); }
  bool GetMode(DWORD& mode) override { return GetConsoleMode(Handle(), &mode) != 0; }
  void SetMode(DWORD mode) override { SetConsoleMode(Handle(), mode); }
  bool Read(INPUT_RECORD& record) override {
    DWORD got = 0;
    return ReadConsoleInputW(Handle(), &record, 1, &got) != 0 && got == 1;
  }

 private:
  static HANDLE Handle() { return GetStdHandle(STD_INPUT_HANDLE); }
};

// Key releases are records too; without this test, letting go of a key held during the flush would
// end the wait.
bool IsKeyPress(const INPUT_RECORD& record) {
  return record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown != 0;
}

}  // namespace

ConsoleInput& StandardConsoleInput() {
  static StandardInput input;
  return input;
}

void AwaitConsoleKey(ConsoleInput& input, int pauseMilliseconds) {
  DWORD mode = 0;
  // Fails when standard input is not a console, for instance redirected; then there is neither
  // pause nor wait.
  if (!input.GetMode(mode)) return;
  // With processed input off, Ctrl+C arrives as a key press like any other.
  input.SetMode(mode & ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT));
  input.Pause(pauseMilliseconds);
  // After the pause, so that keys typed before or during it do not count.
  input.Flush();
  INPUT_RECORD record{};
  while (input.Read(record) && !IsKeyPress(record)) {
  }
  input.SetMode(mode);
}

}  // namespace quelb
