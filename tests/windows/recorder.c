/* A command interpreter for the tests to name in COMSPEC: it writes the command line it was
   started with (UTF-8, its own name included) to the file that QUELB_RECORD names, writes
   "recorded" and CR LF to standard output, and exits with the number in QUELB_RECORD_STATUS
   (0 when unset), so that a test sees exactly what the program handed to the interpreter and
   what came back. With QUELB_RECORD_WAIT set to a number of milliseconds it first writes
   "waiting" and CR LF and waits that long, for a test to press Ctrl-C meanwhile: the console's
   default handling then ends it. Built by the cross build's tests (CMakeLists.txt). */
#include <stdlib.h>
#include <windows.h>

static void WriteAllTo(HANDLE handle, const char* bytes, DWORD size) {
  DWORD written = 0;
  while (size > 0 && WriteFile(handle, bytes, size, &written, NULL) && written > 0) {
    bytes += written;
    size -= written;
  }
}

int main(void) {
  const wchar_t* line = GetCommandLineW();
  int size = WideCharToMultiByte(CP_UTF8, 0, line, -1, NULL, 0, NULL, NULL);
  char* bytes = HeapAlloc(GetProcessHeap(), 0, size > 0 ? (SIZE_T)size : 1);
  if (bytes == NULL) return 125;
  if (size > 0) WideCharToMultiByte(CP_UTF8, 0, line, -1, bytes, size, NULL, NULL);

  wchar_t path[MAX_PATH];
  if (GetEnvironmentVariableW(L"QUELB_RECORD", path, MAX_PATH) - 1 < MAX_PATH - 1) {
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) return 125;
    WriteAllTo(file, bytes, size > 0 ? (DWORD)size - 1 : 0);
    CloseHandle(file);
  }
  char number[16];
  DWORD length = GetEnvironmentVariableA("QUELB_RECORD_WAIT", number, sizeof number);
  if (length > 0 && length < sizeof number) {
    WriteAllTo(GetStdHandle(STD_OUTPUT_HANDLE), "waiting\r\n", 9);
    Sleep((DWORD)atoi(number));
  }
  WriteAllTo(GetStdHandle(STD_OUTPUT_HANDLE), "recorded\r\n", 10);


  length = GetEnvironmentVariableA("QUELB_RECORD_STATUS", number, sizeof number);
  return length > 0 && length < sizeof number ? atoi(number) : 0;
}
