#!/usr/bin/env python3
"""Counts, from an strace log of the command benchmarks run once each, how often
each command opened, read and wrote each file of the game folder copy. The
benchmarks mark their measured loop with write(-1, "begin NAME") ... "end NAME".
Prints JSON: {command: {file: {"opens": n, "reads": n, "writes": n, "again": n, "confirmations": n}}}:
reads and writes count calls that moved bytes (a file read in pieces takes
several), "again" counts those that moved bytes of the file already moved, but for
"confirmations": a read of exactly the span the same open just read, which the
panel makes to be sure the game did not rewrite a block in between.

Usage: file_accesses.py STRACE_LOG"""

import json
import re
import sys

MARK = re.compile(r'^write\(-1, "(begin|end) ([^"]+)"')
OPEN = re.compile(r'^openat\([^,]+, "([^"]+/vantorra-bench-(\d+)/([^"]+))", ([^,)]+).*\) = (\d+)$')
MOVE = re.compile(r'^(read|pread64|write|pwrite64)\((\d+), .*?(?:, (\d+))?\) = (\d+)$')
CLOSE = re.compile(r'^close\((\d+)\)')


def count(lines):
    commands = {}
    current = None
    open_files = {}
    moved_spans = {}
    for line in lines:
        line = line.rstrip("\n")
        mark = MARK.match(line)
        if mark:
            current = mark.group(2) if mark.group(1) == "begin" else None
            if current:
                commands[current] = {}
                moved_spans = {}
            continue
        if current is None:
            continue
        files = commands[current]
        opened = OPEN.match(line)
        if opened and "O_DIRECTORY" not in opened.group(4):
            # The copy is named after the benchmark's process id, and so may be a
            # file written beside another to replace it.
            pid = opened.group(2)
            path = opened.group(3).replace(pid, "<pid>")
            open_files[opened.group(5)] = {"path": path, "position": 0, "last_read": None}
            counts = files.setdefault(path, {"opens": 0, "reads": 0, "writes": 0, "again": 0,
                                             "confirmations": 0})
            counts["opens"] += 1
            moved_spans.setdefault(path, [])
            continue
        moved = MOVE.match(line)
        if moved and moved.group(2) in open_files and int(moved.group(4)) > 0:
            handle = open_files[moved.group(2)]
            size = int(moved.group(4))
            positional = moved.group(1).startswith("p")
            start = int(moved.group(3)) if positional else handle["position"]
            if not positional:
                handle["position"] += size
            kind = "reads" if "read" in moved.group(1) else "writes"
            counts = files[handle["path"]]
            if kind == "reads" and handle["last_read"] == (start, size):
                counts["confirmations"] += 1
                continue
            handle["last_read"] = (start, size) if kind == "reads" else None
            counts[kind] += 1
            spans = moved_spans[handle["path"]]
            if any(start < end and begin < start + size for begin, end in spans):
                counts["again"] += 1
            spans.append((start, start + size))
            continue
        closed = CLOSE.match(line)
        if closed:
            open_files.pop(closed.group(1), None)
    return commands


if __name__ == "__main__":
    with open(sys.argv[1], encoding="utf-8", errors="replace") as log:
        json.dump(count(log), sys.stdout, indent=1)
