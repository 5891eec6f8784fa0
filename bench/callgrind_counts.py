#!/usr/bin/env python3
"""Instruction counts (Ir) from callgrind output files. A whole-process file
(callgrind.NAME) gives its program's total under NAME; a dump of a benchmark's
measured loop ("Client Request: NAME xITERATIONS") gives the count per
iteration under NAME; of several runs of one loop the longest counts, since a
first iteration pays for what later ones find done (a new window's first paint).
Prints JSON {name: Ir}.

Usage: callgrind_counts.py FILE..."""

import json
import os
import re
import sys

LOOP = re.compile(r"^desc: Trigger: Client Request: (.+) x(\d+)$")


def counts(path):
    loop = None
    summary = totals = None
    with open(path, encoding="utf-8", errors="replace") as out:
        for line in out:
            line = line.rstrip("\n")
            match = LOOP.match(line)
            if match:
                loop = match
            elif line.startswith("summary:"):
                summary = int(line.split()[1])
            elif line.startswith("totals:"):
                totals = int(line.split()[1])
    if loop:
        # The loop's own cost centres: zeroed where it began, dumped where it ended.
        iterations = max(int(loop.group(2)), 1)
        return loop.group(1), iterations, totals / iterations
    return os.path.basename(path).split(".", 1)[1], 1, summary


def longest_runs(paths):
    best = {}
    for name, iterations, count in map(counts, paths):
        if name not in best or iterations > best[name][0]:
            best[name] = (iterations, count)
    return {name: count for name, (_, count) in best.items()}


if __name__ == "__main__":
    json.dump(longest_runs(sys.argv[1:]), sys.stdout, indent=1)
