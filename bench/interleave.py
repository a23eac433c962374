#!/usr/bin/env python3
"""Times commands interleaved: every round runs each command once, in an order shuffled afresh,
so that a change in the machine's load falls on all of them alike. Each run is started with
posix_spawn, its output sent to /dev/null, and timed from the start to the end of its wait.
Prints the mean and then the median wall time in seconds of each command, one line each.

    interleave.py RUNS WARMUP COMMAND...   (each COMMAND one argument, split as the shell would)"""
import os, random, shlex, statistics, sys, time
runs, warmup = int(sys.argv[1]), int(sys.argv[2])
commands = [shlex.split(c) for c in sys.argv[3:]]
null = os.open(os.devnull, os.O_WRONLY)
actions = [(os.POSIX_SPAWN_DUP2, null, 1)]
times = [[] for _ in commands]
order = list(range(len(commands)))
random.seed(1)
for round_ in range(warmup + runs):
    random.shuffle(order)
    for i in order:
        start = time.perf_counter()
        pid = os.posix_spawn(commands[i][0], commands[i], os.environ, file_actions=actions)
        os.waitpid(pid, 0)
        if round_ >= warmup:
            times[i].append(time.perf_counter() - start)
for t in times:
    print(statistics.fmean(t), statistics.median(t))
