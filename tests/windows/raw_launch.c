/* Starts a Windows program with an exact command line, which cannot be given from Linux: wine64
   rebuilds a program's command line from its Unix argv, quoting every word that holds a blank or
   is empty and escaping quotes and the backslashes before them.

     QUELB_COMMAND_LINE='quelb.exe MON echo "a  b"' wine64 raw_launch.exe /path/to/quelb.exe

   The whole command line (UTF-8, the program's name included) comes from QUELB_COMMAND_LINE,
   which the program does not see; the program (a Windows path, or an absolute Unix path that
   the prefix's drive Z: reaches) gets this process's console, standard handles and
   environment. Exits with the program's status, 125 when it cannot be started ("raw_launch:
   cannot start the program (error 0x<GetLastError>)" on standard error). With QUELB_START_RECORD
   naming a file (a Windows path), it writes there "started" once the program is started, or the
   reason it could not be, so that a harness can tell a start that failed in wine from what the
   program did. With
   QUELB_CHECK_CONSOLE_MODES set, it says on standard error when the program left the console's
   input or output mode other than it found it. With QUELB_CONSOLE_CODE_PAGE set to a number, the
   console's output code page is that one while the program runs, as `chcp` leaves it; with
   QUELB_CONSOLE_OUTPUT_MODE set to a number, the console's output mode is that one (for example
   0: processed output off). Both are put back afterwards. Built with the MinGW-w64 compiler:
   x86_64-w64-mingw32-gcc -O2 -static -o raw_launch.exe raw_launch.c */
#include <windows.h>

#define NAME L"QUELB_COMMAND_LINE"
#define CHECK_MODES L"QUELB_CHECK_CONSOLE_MODES"
#define START_RECORD L"QUELB_START_RECORD"
#define CODE_PAGE L"QUELB_CONSOLE_CODE_PAGE"
#define OUTPUT_MODE L"QUELB_CONSOLE_OUTPUT_MODE"

static void Say(const char* text) {
  DWORD written;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, lstrlenA(text), &written, NULL);
}

/* Writes `digits` hexadecimal digits of `value` at `at` and gives the end. */
static char* PutHex(char* at, DWORD value, int digits) {
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
    *at++ = "0123456789ABCDEF"[(value >> shift) & 0xF];
  }
  return at;
}

/* Says "raw_launch: the console's <which> mode was 0x<before>, is 0x<after>" when they differ. */
static void CompareMode(const char* which, DWORD before, DWORD after) {
  if (before == after) return;
  char text[96] = "raw_launch: the console's ";
  char* at = text + lstrlenA(text);
  const DWORD values[2] = {before, after};
  lstrcpyA(at, which);
  at += lstrlenA(which);
  for (int i = 0; i < 2; ++i) {
    lstrcpyA(at, i == 0 ? " mode was 0x" : ", is 0x");
    at = PutHex(at + lstrlenA(at), values[i], 4);
  }
  lstrcpyA(at, "\n");
  Say(text);
}

/* Writes `text` to the start record `path` names, when one is named. */
static void RecordStart(const wchar_t* path, const char* text) {
  if (path == NULL) return;
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written;
  WriteFile(file, text, lstrlenA(text), &written, NULL);
  SetEndOfFile(file);
  CloseHandle(file);
}

/* Says why the program could not be started, by the system's error number, on standard error
   and in the start record. */
static void SayStartFailed(const wchar_t* record, DWORD error) {
  char text[64] = "raw_launch: cannot start the program (error 0x";
  char* at = PutHex(text + lstrlenA(text), error, 8);
  lstrcpyA(at, ")\n");
  Say(text);
  RecordStart(record, text);
}

/* The value of the variable `name`, taken out of the environment the program gets; NULL when
   it is not set. */
static wchar_t* TakeVariable(const wchar_t* name) {
  DWORD size = GetEnvironmentVariableW(name, NULL, 0);
  if (size == 0) return NULL;
  wchar_t* value = HeapAlloc(GetProcessHeap(), 0, size * sizeof *value);
  if (value == NULL || GetEnvironmentVariableW(name, value, size) != size - 1) return NULL;
  SetEnvironmentVariableW(name, NULL);
  return value;
}

/* The number a variable taken out of the environment holds, when it is set to one. */
static BOOL TakeNumber(const wchar_t* name, DWORD* number) {
  const wchar_t* value = TakeVariable(name);
  if (value == NULL || *value == L'\0') return FALSE;
  DWORD read = 0;
  for (; *value != L'\0'; ++value) {
    if (*value < L'0' || *value > L'9') return FALSE;
    read = read * 10 + (DWORD)(*value - L'0');
  }
  *number = read;
  return TRUE;
}

/* The program decides what Ctrl-C and Ctrl-Break do; this process only waits for it. A handler
   routine, unlike SetConsoleCtrlHandler(NULL, TRUE), is not inherited by the program. */
static BOOL WINAPI KeepWaiting(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

int main(void) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == NULL || argc != 2) {
    Say("usage: QUELB_COMMAND_LINE=LINE raw_launch.exe PROGRAM\n");
    return 125;
  }
  DWORD size = GetEnvironmentVariableW(NAME, NULL, 0);
  wchar_t* line = HeapAlloc(GetProcessHeap(), 0, (size + 1) * sizeof *line);
  if (size == 0 || line == NULL || GetEnvironmentVariableW(NAME, line, size + 1) != size - 1) {
    Say("raw_launch: QUELB_COMMAND_LINE is not set\n");
    return 125;
  }
  SetEnvironmentVariableW(NAME, NULL);
  const BOOL checkModes = GetEnvironmentVariableW(CHECK_MODES, NULL, 0) != 0;
  SetEnvironmentVariableW(CHECK_MODES, NULL);
  const wchar_t* record = TakeVariable(START_RECORD);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  const UINT startCodePage = GetConsoleOutputCP();
  DWORD startOutputMode = 0;
  GetConsoleMode(output, &startOutputMode);
  DWORD number = 0;
  if (TakeNumber(CODE_PAGE, &number)) SetConsoleOutputCP(number);
  if (TakeNumber(OUTPUT_MODE, &number)) SetConsoleMode(output, number);
  /* The modes the program is started with, which it must leave as it found them. */
  DWORD inputMode = 0;
  DWORD outputMode = 0;
  GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &inputMode);
  GetConsoleMode(output, &outputMode);

  wchar_t* program = argv[1];
  if (program[0] == L'/') {
    size_t length = lstrlenW(program);
    wchar_t* dos = HeapAlloc(GetProcessHeap(), 0, (length + 3) * sizeof *dos);
    if (dos == NULL) return 125;
    dos[0] = L'Z';
    dos[1] = L':';
    for (size_t i = 0; i <= length; ++i) dos[i + 2] = program[i] == L'/' ? L'\\' : program[i];
    program = dos;
  }

  STARTUPINFOW startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child;
  if (!CreateProcessW(program, line, NULL, NULL, TRUE, 0, NULL, NULL, &startup, &child)) {
    SayStartFailed(record, GetLastError());
    return 125;
  }
  RecordStart(record, "started");
  SetConsoleCtrlHandler(KeepWaiting, TRUE);
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD status = 125;
  GetExitCodeProcess(child.hProcess, &status);
  if (checkModes) {
    DWORD mode = 0;
    GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode);
    CompareMode("input", inputMode, mode);
    GetConsoleMode(output, &mode);
    CompareMode("output", outputMode, mode);
  }
  SetConsoleOutputCP(startCodePage);
  SetConsoleMode(output, startOutputMode);
  return (int)status;
}
