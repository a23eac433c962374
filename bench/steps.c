/* Counts the user-mode instructions a program executes, by single-stepping it under ptrace from
 * its first instruction (the dynamic loader's) to its exit, with no instrument loaded into it:
 * the count callgrind gives less callgrind's own start-up. Prints the count; the program's
 * standard output goes to /dev/null.
 *
 *   steps PROGRAM [ARGUMENT...]
 */
#include <fcntl.h>
#include <stdio.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s PROGRAM [ARGUMENT...]\n", argv[0]);
    return 2;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    perror("steps: fork");
    return 1;
  }
  if (pid == 0) {
    /* The child stops at its exec, before the loader's first instruction. */
    const int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(null, STDOUT_FILENO) < 0) _exit(127);
    ptrace(PTRACE_TRACEME, 0, NULL, NULL);
    execv(argv[1], argv + 1);
    perror("steps: execv");
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) {
    fprintf(stderr, "steps: %s did not stop at its start\n", argv[1]);
    return 1;
  }
  long steps = 0;
  for (;;) {
    if (ptrace(PTRACE_SINGLESTEP, pid, NULL, NULL) != 0) {
      perror("steps: ptrace");
      return 1;
    }
    if (waitpid(pid, &status, 0) != pid) {
      perror("steps: waitpid");
      return 1;
    }
    if (WIFEXITED(status) || WIFSIGNALED(status)) break;
    ++steps;
  }
  printf("%ld\n", steps);
  return 0;
}
