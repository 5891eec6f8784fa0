#!/usr/bin/env python3
"""Times whole processes in interleaved rounds: every round runs each program
once, in an order that turns from round to round, so drift of a busy machine
touches all of them alike. Prints one JSON object: per program, the wall time
(s), peak RSS (KiB) and minor page faults of each round, and what the program
itself reported: each line "<name>_ms=<milliseconds>" it prints, the time since
it was launched (passed to it as VANTORRA_BENCH_LAUNCHED_NS, CLOCK_MONOTONIC).

Usage: process_rounds.py ROUNDS NAME[@FOLDER]=COMMAND... (COMMAND is split by
shlex and run in FOLDER, else in the current directory)."""

import json
import os
import shlex
import subprocess
import sys
import time


def run_once(argv, folder):
    env = dict(os.environ, VANTORRA_BENCH_LAUNCHED_NS=str(time.monotonic_ns()))
    start = time.perf_counter()
    process = subprocess.Popen(argv, cwd=folder, env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, text=True, errors="replace")
    output = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"{argv[0]} ended with {process.returncode}")
    result = {"wall_s": wall, "max_rss_kib": usage.ru_maxrss, "minor_faults": usage.ru_minflt}
    for line in output.splitlines():
        name, _, value = line.partition("_ms=")
        if value:
            result[f"{name}_s"] = float(value) / 1000
    return result


def main():
    rounds = int(sys.argv[1])
    programs = [arg.split("=", 1) for arg in sys.argv[2:]]
    commands, folders, names = {}, {}, []
    for label, command in programs:
        name, _, folder = label.partition("@")
        names.append(name)
        commands[name] = shlex.split(command)
        folders[name] = folder or None
    for name in names:  # one unrecorded run each: caches warm, files in memory
        run_once(commands[name], folders[name])
    results = {name: [] for name in names}
    for round_number in range(rounds):
        shift = round_number % len(names)
        for name in names[shift:] + names[:shift]:
            results[name].append(run_once(commands[name], folders[name]))
    json.dump(results, sys.stdout, indent=1)


if __name__ == "__main__":
    main()
