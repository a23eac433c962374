/* Preloaded into the program by the end-to-end tests: the terminal refuses to take bytes back
   into its input (TIOCSTI), as Linux does for a user other than root when
   dev.tty.legacy_tiocsti is 0. Every other request goes to the C library's ioctl. */
#include <dlfcn.h>
#include <errno.h>
#include <stdarg.h>
#include <sys/ioctl.h>

int ioctl(int fd, unsigned long request, ...) {
  va_list arguments;
  va_start(arguments, request);
  void* argument = va_arg(arguments, void*);
  va_end(arguments);
  if (request == TIOCSTI) {
    errno = EIO;
    return -1;
  }
  static int (*real)(int, unsigned long, ...);
  if (real == 0) real = (int (*)(int, unsigned long, ...))dlsym(RTLD_NEXT, "ioctl");
  return real(fd, request, argument);
}
