/* The floor of a run: the least a C program does to make the same decision as
 * `quelb DAY COMMAND` redirected, DAY one day word SUN to SAT, and write the same bytes. It
 * reads today's weekday through the local time zone, and on another day writes the refusal;
 * on the day itself it writes the event's line, starts the shell that SHELL names (/bin/sh when
 * SHELL is unset or empty) on `-c COMMAND` through posix_spawn, waits for it, and writes the
 * rest. Its event run less its refusal run is what starting the shell costs with nothing else
 * around it. VERSION is the program's version, given by the build (cc -DVERSION='"1.4"').
 *
 *   floor DAY COMMAND
 */
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

static const char kWords[7][4] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
static const char* const kNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
static const char kNotice[] =
    "\r\n"
    "QUELB is a product of Bramblecote Software. All rights reserved.\r\n"
    "If you find QUELB useful, please support Bramblecote Software.\r\n"
    "Questions and comments are welcome by mail at the address below:\r\n"
    "\r\n"
    "     Bramblecote Software\r\n"
    "     12 Example Lane\r\n"
    "     99999 Sampleton\r\n"
    "\r\n"
    "Internet address: quelb@example.org\r\n"
    "Fido address: 1:234/567\r\n"
    "Virtualnet address: 1-555-0142\r\n"
    "\r\n"
    "Call the Bramblecote bulletin-board system:\r\n"
    "   Line 1: 555-0143 at 14400 baud\r\n"
    "   Line 2: 555-0144 at 28800 baud\r\n";

static char text[4096];
static size_t length;

static void Add(const char* piece) {
  const size_t size = strlen(piece);
  if (size > sizeof text - length) _exit(2);
  memcpy(text + length, piece, size);
  length += size;
}

static void Flush(void) {
  if (write(STDOUT_FILENO, text, length) != (ssize_t)length) _exit(2);
  length = 0;
}

static int RunShell(const char* command) {
  const char* shell = getenv("SHELL");
  if (shell == NULL || *shell == '\0') shell = "/bin/sh";
  char* arguments[] = {(char*)shell, "-c", (char*)command, NULL};
  pid_t child = 0;
  if (posix_spawn(&child, shell, NULL, NULL, arguments, environ) != 0) return 127;
  int status = 0;
  if (waitpid(child, &status, 0) != child) return 127;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const time_t now = time(NULL);
  struct tm local;
  if (localtime_r(&now, &local) == NULL) return 2;
  Add("Quelb version " VERSION "\r\n\r\nThis is ");
  Add(kNames[local.tm_wday]);
  Add("\r\n");
  int status = 0;
  if (strcmp(argv[1], kWords[local.tm_wday]) != 0) {
    Add("Today is not ");
    Add(argv[1]);
    Add(". Event ");
    Add(argv[2]);
    Add(" will not be ran.\r\n");
  } else {
    Add("EXECUTING EVENT ");
    Add(argv[2]);
    Add("\r\n");
    Flush();
    status = RunShell(argv[2]);
  }
  Add(kNotice);
  Flush();
  return status;
}
