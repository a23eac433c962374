// The interpreter named by COMSPEC in any case, started with CreateProcessW and waited for, the
// console's Ctrl-C and Ctrl-Break left to it meanwhile.
#include "host/process/launch_win32.h"

#include <atomic>

#include "host/system/wide_text_win32.h"

namespace quelb {
namespace {

// While the child runs, the keyboard's interrupts are the child's: every process on the
// console gets them, and this one only waits. The console hands each process a key's event on a
// thread of its own, which may start only after the child has gone, so an event that comes
// within a moment of the child's end was pressed for the child too. A handler routine, unlike
// SetConsoleCtrlHandler(NULL, TRUE), also covers Ctrl-Break and is not inherited by the child,
// and it leaves a caller's own ignoring of Ctrl-C as it was.
constexpr ULONGLONG kLateEventMilliseconds = 1000;
std::atomic<bool> childRunning{false};
std::atomic<ULONGLONG> childEndedAt{0};  // GetTickCount64 at the last child's end; 0: none yet

BOOL WINAPI LeaveToChild(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  if (childRunning.load()) return TRUE;
  const ULONGLONG endedAt = childEndedAt.load();
  return endedAt != 0 && GetTickCount64() - endedAt < kLateEventMilliseconds ? TRUE : FALSE;
}

// How a child ended: the system error of a start that failed (0 when it started), and its
// exit code.
struct ChildEnd {
  DWORD createError = 0;
  DWORD exitCode = 0;
};

ChildEnd CreateAndWait(const std::wstring& path, std::wstring line) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  // Installed once, after the process's own handler, so that it is asked first; set running
  // before the start, so that no key pressed as the child starts ends this process.
  static const bool installed = SetConsoleCtrlHandler(LeaveToChild, TRUE) != 0;
  static_cast<void>(installed);
  childRunning = true;
  // The path is the program to start, exactly: no search, no extension added.
  if (CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                     &startup, &child) == 0) {
    const DWORD error = GetLastError();
    childRunning = false;
    return {.createError = error};
  }
  WaitForSingleObject(child.hProcess, INFINITE);
  childEndedAt = GetTickCount64();
  childRunning = false;
  ChildEnd end;
  GetExitCodeProcess(child.hProcess, &end.exitCode);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  return end;
}

}  // namespace

std::optional<std::wstring> ComspecNamedBy(const wchar_t* block) {
  constexpr std::wstring_view kName = L"COMSPEC";
  constexpr auto kLength = static_cast<int>(kName.size());
  for (const wchar_t* entry = block; entry != nullptr && *entry != L'\0';) {
    const std::wstring_view text = entry;
    // Compared by the system's own table of capitals, as it compares the names it looks up.
    if (text.size() > kName.size() && text[kName.size()] == L'=' &&
        CompareStringOrdinal(text.data(), kLength, kName.data(), kLength, TRUE) == CSTR_EQUAL) {
      return std::wstring(text.substr(kName.size() + 1));
    }
    entry += text.size() + 1;
  }
  return std::nullopt;
}

std::wstring DefaultInterpreter() {
  wchar_t directory[MAX_PATH + 1] = {};
  const UINT size = GetSystemDirectoryW(directory, MAX_PATH + 1);
  std::wstring path(directory, size <= MAX_PATH ? size : 0);
  return path + L"\\cmd.exe";
}

std::wstring InterpreterCommandLine(std::wstring_view path, std::wstring_view command) {
  std::wstring line = L"\"";
  line += path;
  line += L"\"";
  if (command.empty()) return line;
  line += L" /C ";
  line += command;
  return line;
}

StartOutcome StartOutcomeOf(DWORD error) {
  return error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY ? StartOutcome::kNoMemory
                                                                        : StartOutcome::kRefused;
}

std::string FindInterpreterPath() {
  wchar_t* block = GetEnvironmentStringsW();
  const std::optional<std::wstring> named = ComspecNamedBy(block);
  if (block != nullptr) FreeEnvironmentStringsW(block);
  return Utf8FromUtf16(named ? *named : DefaultInterpreter());
}

InterpreterEnd StartAndWait(const std::string& path, std::string_view command) {
  const std::wstring widePath = Utf16FromUtf8(path);
  const ChildEnd end =
      CreateAndWait(widePath, InterpreterCommandLine(widePath, Utf16FromUtf8(command)));
  if (end.createError != 0) return {.start = StartOutcomeOf(end.createError)};
  return {.status = static_cast<int>(end.exitCode)};
}

}  // namespace quelb
