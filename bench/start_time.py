#!/usr/bin/env python3
"""Start-up cost of programs that take --version: each runs `PROGRAM --version` (output to /dev/null) N times,
the programs taking turns, and the median wall time from the spawn to the exit and the mean CPU
time (user and system) are printed. Compare the figures within one run only.

    python3 bench/start_time.py [-n N] PROGRAM...
"""
import argparse
import os
import resource
import statistics
import time


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('-n', type=int, default=400, help='runs of each program (400)')
    parser.add_argument('programs', nargs='+')
    args = parser.parse_args()
    wall = {p: [] for p in args.programs}
    cpu = {p: [] for p in args.programs}
    to_null = [(os.POSIX_SPAWN_OPEN, fd, os.devnull, os.O_WRONLY, 0) for fd in (1, 2)]
    for _ in range(args.n):
        for program in args.programs:
            before = resource.getrusage(resource.RUSAGE_CHILDREN)
            start = time.perf_counter()
            pid = os.posix_spawn(program, [program, '--version'], {}, file_actions=to_null)
            os.waitpid(pid, 0)
            wall[program].append(time.perf_counter() - start)
            after = resource.getrusage(resource.RUSAGE_CHILDREN)
            cpu[program].append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
    print('| program | wall ms (median) | CPU ms (mean) |')
    print('|---|---:|---:|')
    for program in args.programs:
        print(f'| {program} | {statistics.median(wall[program]) * 1e3:.2f} '
              f'| {statistics.mean(cpu[program]) * 1e3:.2f} |')


if __name__ == '__main__':
    main()
