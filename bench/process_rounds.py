#!/usr/bin/env python3
"""Times whole processes in interleaved rounds: every round runs each program
once, in an order that turns from round to round, so drift of a busy machine
touches all of them alike. Prints one JSON object: per program, the wall time
(s), peak RSS (KiB) and minor page faults of each round.

Usage: process_rounds.py ROUNDS NAME=COMMAND... (COMMAND is split by shlex; run
in the current directory, output discarded)."""

import json
import os
import shlex
import subprocess
import sys
import time


def run_once(argv):
    start = time.perf_counter()
    process = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"{argv[0]} ended with {process.returncode}")
    return {"wall_s": wall, "max_rss_kib": usage.ru_maxrss, "minor_faults": usage.ru_minflt}


def main():
    rounds = int(sys.argv[1])
    programs = [arg.split("=", 1) for arg in sys.argv[2:]]
    commands = {name: shlex.split(command) for name, command in programs}
    names = [name for name, _ in programs]
    for name in names:  # one unrecorded run each: caches warm, files in memory
        run_once(commands[name])
    results = {name: [] for name in names}
    for round_number in range(rounds):
        shift = round_number % len(names)
        for name in names[shift:] + names[:shift]:
            results[name].append(run_once(commands[name]))
    json.dump(results, sys.stdout, indent=1)


if __name__ == "__main__":
    main()
