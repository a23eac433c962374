/* Counts the user-mode instructions a run executes, by single-stepping it under ptrace from its
 * first instruction (the dynamic loader's) to its exit, with no instrument loaded into it: the
 * count callgrind gives less callgrind's own start-up. Every process the program starts is
 * followed and counted too, from its first instruction to its exit, so that a run which starts
 * a shell counts the shell's instructions with its own.
 *
 *   steps [-o COUNT-FILE] PROGRAM [ARGUMENT...]
 *
 * Prints the count. Without -o, the program's standard output goes to /dev/null and the count
 * to steps' own standard output; with -o, the program keeps the standard output it was given
 * (a terminal, say) and the count is written to COUNT-FILE.
 */
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

enum { kMostProcesses = 64 };

/* The processes being stepped: a process is known from its first stop on. */
static pid_t known[kMostProcesses];
static int knownCount;

static int Known(pid_t pid) {
  for (int i = 0; i < knownCount; ++i)
    if (known[i] == pid) return 1;
  return 0;
}

static int Step(pid_t pid, int signal) {
  if (ptrace(PTRACE_SINGLESTEP, pid, NULL, (void*)(long)signal) == 0) return 1;
  perror("steps: ptrace");
  return 0;
}

int main(int argc, char** argv) {
  const char* countFile = NULL;
  int first = 1;
  if (argc > 2 && strcmp(argv[1], "-o") == 0) {
    countFile = argv[2];
    first = 3;
  }
  if (argc <= first) {
    fprintf(stderr, "usage: %s [-o COUNT-FILE] PROGRAM [ARGUMENT...]\n", argv[0]);
    return 2;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    perror("steps: fork");
    return 1;
  }
  if (pid == 0) {
    /* The child stops at its exec, before the loader's first instruction. */
    if (countFile == NULL) {
      const int null = open("/dev/null", O_WRONLY);
      if (null < 0 || dup2(null, STDOUT_FILENO) < 0) _exit(127);
    }
    ptrace(PTRACE_TRACEME, 0, NULL, NULL);
    execv(argv[first], argv + first);
    perror("steps: execv");
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) {
    fprintf(stderr, "steps: %s did not stop at its start\n", argv[first]);
    return 1;
  }
  /* A new process stops before its first instruction and is stepped like the first; an exec
   * is an event stop of its own rather than a trap that looks like a step. */
  const long options = PTRACE_O_TRACEFORK | PTRACE_O_TRACEVFORK | PTRACE_O_TRACECLONE |
                       PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL;
  if (ptrace(PTRACE_SETOPTIONS, pid, NULL, (void*)options) != 0) {
    perror("steps: ptrace options");
    return 1;
  }
  known[knownCount++] = pid;
  int alive = 1;
  long steps = 0;
  if (!Step(pid, 0)) return 1;
  while (alive > 0) {
    const pid_t stopped = waitpid(-1, &status, __WALL);
    if (stopped < 0) {
      perror("steps: waitpid");
      return 1;
    }
    if (WIFEXITED(status) || WIFSIGNALED(status)) {
      --alive;
      continue;
    }
    if (!WIFSTOPPED(status)) continue;
    int signal = WSTOPSIG(status);
    if (!Known(stopped)) {
      /* A new process's first stop, its SIGSTOP, which is not handed on. */
      if (knownCount == kMostProcesses) {
        fprintf(stderr, "steps: more than %d processes\n", kMostProcesses);
        return 1;
      }
      known[knownCount++] = stopped;
      ++alive;
      signal = 0;
    } else if (signal == SIGTRAP) {
      /* A step's trap counts one instruction; an event stop (a fork, an exec) none. */
      if (status >> 16 == 0) ++steps;
      signal = 0;
    }
    /* Any other signal is handed on to the process as it would have arrived. */
    if (!Step(stopped, signal)) return 1;
  }
  FILE* out = countFile == NULL ? stdout : fopen(countFile, "w");
  if (out == NULL) {
    perror("steps: the count file");
    return 1;
  }
  fprintf(out, "%ld\n", steps);
  return fclose(out) == 0 ? 0 : 1;
}
