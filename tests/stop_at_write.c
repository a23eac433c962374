/* Preloaded into the program by the end-to-end tests: a stop (SIGTSTP) at a chosen point of
   its output. QUELB_TEST_STOP_AT_WRITE=N stops the program just before its Nth write to
   standard output; N/2 writes the first half of that write, stops, and returns the half
   written, as a write to a blocked terminal that a stop interrupts does. */
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

// The C library declares write with reserved parameter names.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
ssize_t write(int fd, const void* bytes, size_t size) {
  static ssize_t (*real)(int, const void*, size_t);
  static long stopAt = -1;
  static int cut;
  static long writes;
  if (real == 0) {
    real = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    const char* at = getenv("QUELB_TEST_STOP_AT_WRITE");
    stopAt = at != 0 ? atol(at) : -1;
    cut = at != 0 && strchr(at, '/') != 0;
  }
  if (fd != STDOUT_FILENO || size == 0 || ++writes != stopAt) return real(fd, bytes, size);
  if (!cut) {
    kill(getpid(), SIGTSTP);
    return real(fd, bytes, size);
  }
  const ssize_t wrote = real(fd, bytes, size / 2);
  kill(getpid(), SIGTSTP);
  return wrote;
}
