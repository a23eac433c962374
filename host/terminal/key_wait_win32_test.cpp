// The key prompt's wait against a console of the test's own: what it throws away, which record
// ends it, and the input mode it leaves.
#include "host/terminal/key_wait_win32.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace quelb {
namespace {

// Runs the ConsoleInput overload of AwaitKey on a scripted console and compares the exact order of
// its calls. FakeInput turns the pause, the flush, each mode change and each read into text in one
// log, while the record builders supply key and non-key events. A test fills the queues first,
// then calls AwaitKey once and checks the log. A fresh FakeInput serves each wait, because log,
// mode and queue carry over between calls.
INPUT_RECORD Key(WCHAR character, bool down) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
  record.Event.KeyEvent.uChar.UnicodeChar = character;
  return record;
}

INPUT_RECORD Other(WORD type) {
  INPUT_RECORD record{};
  record.EventType = type;
  return record;
}

constexpr DWORD kStartMode = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT;

// A console whose records the test queues: typed before the wait, typed during the pause, and
// arriving after the type-ahead was thrown away. Each call is written down in order.
class FakeInput final : public ConsoleInput {
 public:
  void Pause(int milliseconds) override {
    log += "pause " + std::to_string(milliseconds) + ";";
    waiting.insert(waiting.end(), typedDuringPause.begin(), typedDuringPause.end());
  }
  void Flush() override {
    log += "flush;";
    // Replaces the whole queue, so records from before the wait and from the pause vanish
    // together, and only what arrives later can be read.
    waiting.assign(arriving.begin(), arriving.end());
  }
  bool GetMode(DWORD& got) override {
    // Writes nothing to the log, so a wait that gives up here leaves it empty.
    got = mode;
    return isConsole;
  }
  void SetMode(DWORD wanted) override {
    log += "mode " + std::to_string(wanted) + ";";
    mode = wanted;
  }
  bool Read(INPUT_RECORD& record) override {
    if (waiting.empty()) {
      log += "closed;";
      return false;
    }
    record = waiting.front();
    waiting.pop_front();
    // Tells the two modes apart, so a read made before processed input is switched off, or after
    // it is back on, fails the comparison.
    log += (mode & ENABLE_PROCESSED_INPUT) != 0 ? "read processed;" : "read;";
    return true;
  }

  bool isConsole = true;
  DWORD mode = kStartMode;
  std::deque<INPUT_RECORD> waiting;
  std::vector<INPUT_RECORD> typedDuringPause;
  std::vector<INPUT_RECORD> arriving;
  std::string log;
};

// Has no closing semicolon, unlike kBackToStart; the expected strings add it in front of the
// pause.
const std::string kPromptMode =
    "mode " + std::to_string(kStartMode & ~DWORD{ENABLE_PROCESSED_INPUT});
const std::string kBackToStart = "mode " + std::to_string(kStartMode) + ";";

std::string Reads(int count) {
  std::string reads;
  for (int i = 0; i < count; ++i) reads += "read;";
  return reads;
}

TEST(AwaitKey, TheFirstKeyPressAfterThePauseEndsTheWait) {
  struct Case {
    const char* name;
    std::vector<INPUT_RECORD> arriving;
    int reads;
    bool closes;
    // Records still queued after the wait: in the second case the fifth of seven, the press of c,
    // ends it, leaving c's release and d's press.
    size_t left;
  };
  const Case cases[] = {
      {"one key", {Key(L'q', true)}, 1, false, 0},
      {"a release, a focus change, a mouse move and a resize are no key press",
       {Key(L'b', false), Other(FOCUS_EVENT), Other(MOUSE_EVENT), Other(WINDOW_BUFFER_SIZE_EVENT),
        Key(L'c', true), Key(L'c', false), Key(L'd', true)},
       5,
       false,
       2},
      {"a key without a character, as an arrow key", {Key(0, true)}, 1, false, 0},
      {"the console closed while waiting", {Key(L'b', false)}, 1, true, 0},
      {"nothing ever comes", {}, 0, true, 0},
  };
  for (const Case& c : cases) {
    FakeInput input;
    input.arriving = c.arriving;
    AwaitKey(input, 100);
    std::string expected = kPromptMode + ";pause 100;flush;";
    expected += Reads(c.reads);
    // The read that finds the queue empty logs this instead of a read, so it is not counted in
    // reads.
    expected += c.closes ? "closed;" : "";
    expected += kBackToStart;
    EXPECT_EQ(input.log, expected) << c.name;
    EXPECT_EQ(input.waiting.size(), c.left) << c.name << ": the rest is left for the next reader";
    EXPECT_EQ(input.mode, kStartMode) << c.name;
  }
}

TEST(AwaitKey, KeysTypedBeforeThePauseIsOverAreThrownAway) {
  FakeInput input;
  input.waiting = {Key(L'a', true), Key(L'a', false)};
  input.typedDuringPause = {Key(L'b', true)};
  input.arriving = {Key(L'z', true)};
  AwaitKey(input, 100);
  EXPECT_EQ(input.log, kPromptMode + ";pause 100;flush;read;" + kBackToStart);
  EXPECT_TRUE(input.waiting.empty());
}

TEST(AwaitKey, NoConsoleNoWait) {
  FakeInput input;
  input.isConsole = false;
  input.arriving = {Key(L'q', true)};
  AwaitKey(input, 100);
  // An empty log also shows that the mode was never set, not even back to its old value.
  EXPECT_EQ(input.log, "");
}

}  // namespace
}  // namespace quelb
