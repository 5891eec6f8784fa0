#!/usr/bin/env python3
"""Writes bench/RESULTS.md from what scripts/bench measured.

Usage: results_table.py WORK_DIR PICTURE_BYTES MACHINE MACHINE_DETAILS > RESULTS.md
WORK_DIR holds startup-offscreen.json, startup-xvfb.json (process_rounds.py),
commands.json (Google Benchmark), instructions.json (callgrind_counts.py) and
file-accesses.json (file_accesses.py)."""

import json
import os
import statistics
import sys

MIB = 1024 * 1024
STARTUP_RATIO_TARGET = 1.2
RSS_TARGET = 1.1
COMMAND_TARGET = 1.5
COMMANDS = ["RaceSwitch", "Save", "LoadTxt", "ExportRaceText", "ShowPackageFlags", "ShowStats",
            "PlotRace"]
TARGETED_COMMANDS = {"RaceSwitch", "Save"}
FILE_ONCE_COMMANDS = ["RaceSwitch", "Save", "LoadTxt"]

# Why a target can be missed, as found when it was; shown only for a missed one,
# filled in with figures of this run.
EXPLANATIONS = {
    "startup offscreen": (
        "start-up decodes the map on a second thread while the main thread builds and starts "
        "the windows, so a ≈ max(c, b + the panel's own work) needs the second core free. On "
        "a machine busy with other work (see the load average above) the two threads share "
        "one core and a approaches b + c + the panel's own work. In instructions, which do not "
        "depend on load, start-up is {startup_ir_ratio:.2f} × (b + c)."),
    "startup rss": (
        "peak RSS is the decoded picture, rounded up to 2 MiB huge pages, plus the widgets and "
        "Qt; more than 10 % over the floor means a second copy of the picture (a QPixmap "
        "converted instead of adopting the decoded pixels) or a leak."),
    "RaceSwitch": (
        "a race switch reads the same seven files as its floor, each once (see the file "
        "accesses), and sets the same 400 cells, but it also shows the race's name, its six "
        "medal thresholds, its three start coordinates and the statistics panel, and repaints "
        "them; the floor, a bare grid, has none of these. In instructions, which the machine's "
        "load does not touch, the switch is {RaceSwitch_ir_ratio:.2f} × its floor; the profile "
        "(callgrind, past the first iteration) puts most of the difference in repainting those "
        "other controls (line edits, spin boxes, labels), each painted once per switch and each "
        "one whose content changed. Not fixed, since nothing there is redundant: a floor with "
        "the page's other controls would be the fair comparison."),
    "Save": (
        "Save writes the same nine files as its floor and opens each once; in instructions, "
        "which the machine's load does not touch, it is {Save_ir_ratio:.2f} × its floor: the "
        "number parsing and text formatting a Save must do, and for the race text and names "
        "files the room taken before they are rewritten (fstat, fallocate when longer, and the "
        "cut to length), so that a full disk refuses the write before a byte changes."),
}


def read(work, name):
    with open(os.path.join(work, name), encoding="utf-8") as f:
        return json.load(f)


def span(values, fmt):
    return f"{fmt(min(values))}–{fmt(max(values))}"


def ms(seconds):
    return f"{seconds * 1000:.0f} ms"


def mib(kib):
    return f"{kib / 1024:.0f} MiB"


def us(value):
    return f"{value:.1f} µs" if value < 100 else f"{value:.0f} µs"


def mega(count):
    return f"{count / 1e6:.1f} M"


def verdict(ok):
    return "met" if ok else "**missed**"


class Table:
    def __init__(self, machine):
        self.machine = machine
        self.rows = []
        self.missed = []

    def row(self, figure, median, minmax="", floor="", ratio="", target="", met=None, key=None):
        self.rows.append([figure, median, minmax, floor, ratio, target,
                          "" if met is None else verdict(met)])
        if met is False and key:
            self.missed.append((figure, key))

    def lines(self):
        out = ["| figure | median | min–max | floor | ratio | target | | machine |",
               "|---|---|---|---|---|---|---|---|"]
        out += ["| " + " | ".join(r + [self.machine]) + " |" for r in self.rows]
        self.rows = []
        return out


def startup_rows(table, rounds, label, picture_bytes, targeted):
    a, b, c = rounds["startup"], rounds["floor"], rounds["djpeg"]
    wall = {name: [r["wall_s"] for r in runs] for name, runs in rounds.items()}
    floor_sum = statistics.median(wall["floor"]) + statistics.median(wall["djpeg"])
    ratio = statistics.median(wall["startup"]) / floor_sum
    per_round = [x / (y + z) for x, y, z in zip(wall["startup"], wall["floor"], wall["djpeg"])]
    table.row(f"{label}: (a) start-up to the first paint", ms(statistics.median(wall["startup"])),
              span(wall["startup"], ms), ms(floor_sum) + " (b + c)", f"{ratio:.2f}",
              f"≤ {STARTUP_RATIO_TARGET}" if targeted else "",
              ratio <= STARTUP_RATIO_TARGET if targeted else None,
              "startup offscreen" if targeted else None)
    table.row(f"{label}: per-round a / (b + c)", f"{statistics.median(per_round):.2f}",
              span(per_round, lambda v: f"{v:.2f}"))
    table.row(f"{label}: (b) floor window to the first paint", ms(statistics.median(wall["floor"])),
              span(wall["floor"], ms))
    table.row(f"{label}: (c) djpeg of the map to /dev/null", ms(statistics.median(wall["djpeg"])),
              span(wall["djpeg"], ms))
    rss = [r["max_rss_kib"] for r in a]
    floor_rss = statistics.median(r["max_rss_kib"] for r in b)
    rss_floor = picture_bytes / 1024 + floor_rss
    rss_ratio = statistics.median(rss) / rss_floor
    table.row(f"{label}: peak RSS of (a)", mib(statistics.median(rss)), span(rss, mib),
              f"{mib(rss_floor)} (picture {picture_bytes / MIB:.0f} MiB + b {mib(floor_rss)})",
              f"{rss_ratio:.2f}", f"≤ {RSS_TARGET}" if targeted else "",
              rss_ratio <= RSS_TARGET if targeted else None, "startup rss" if targeted else None)
    for name, runs in (("a", a), ("b", b), ("c", c)):
        faults = [r["minor_faults"] for r in runs]
        table.row(f"{label}: minor page faults of ({name})", f"{statistics.median(faults):.0f}",
                  span(faults, lambda v: f"{v:.0f}"))


def command_times(benchmark_json):
    times = {}
    for run in benchmark_json["benchmarks"]:
        if run.get("run_type") != "iteration":
            continue
        name = run["run_name"].removesuffix("/real_time") if "run_name" in run else run["name"]
        name = name.removesuffix("/real_time")
        times.setdefault(name, []).append(run["real_time"])
    return times


def command_rows(table, times):
    for command in COMMANDS:
        panel, floor = times[f"{command}/panel"], times[f"{command}/floor"]
        ratio = statistics.median(panel) / statistics.median(floor)
        targeted = command in TARGETED_COMMANDS
        table.row(command, us(statistics.median(panel)), span(panel, us),
                  us(statistics.median(floor)), f"{ratio:.2f}",
                  f"≤ {COMMAND_TARGET}" if targeted else "",
                  ratio <= COMMAND_TARGET if targeted else None, command if targeted else None)
    return {}


def instruction_rows(table, counts):
    a, b, c = counts["startup"], counts["floor"], counts["djpeg"]
    found = {"startup_ir_ratio": a / (b + c)}
    table.row("start-up (a), whole process", mega(a), "", mega(b + c) + " (b + c)",
              f"{a / (b + c):.2f}")
    table.row("floor window (b), whole process", mega(b))
    table.row("djpeg (c), whole process", mega(c))
    for command in ("RaceSwitch", "Save"):
        panel, floor = counts[f"{command}/panel"], counts[f"{command}/floor"]
        found[f"{command}_ir_ratio"] = panel / floor
        table.row(f"{command}, one command", mega(panel), "", mega(floor), f"{panel / floor:.2f}")
    return found


def access_lines(accesses):
    out = ["A shared block read is read a second time, straight after the first, to confirm that "
           "the game did not rewrite it in between (a read can otherwise show half of one write "
           "and half of the next); those confirming reads are counted apart and are not a second "
           "access of the file.", "",
           "| command | files | opens of one file (most) | confirming reads | bytes moved again "
           "| each file once |",
           "|---|---|---|---|---|---|"]
    missed = []
    for command in FILE_ONCE_COMMANDS:
        files = accesses[f"{command}/panel"]
        opens = max(f["opens"] for f in files.values())
        again = sum(f["again"] for f in files.values())
        confirmations = sum(f["confirmations"] for f in files.values())
        ok = opens <= 1 and again == 0
        if not ok:
            missed.append(command)
        names = ", ".join(f"`{name}`" for name in files)
        out.append(f"| {command} | {names} | {opens} | {confirmations} | {again} | {verdict(ok)} |")
    return out, missed


def main():
    work, picture_bytes, machine, machine_details = sys.argv[1:5]
    picture_bytes = int(picture_bytes)
    table = Table(machine)
    out = ["# Benchmark results", "",
           f"Written by `bash scripts/bench`; do not edit by hand. Machine: {machine}, "
           f"{machine_details}.", "",
           "## Start-up, whole process",
           "",
           "Interleaved rounds of (a) the program's own start-up on the sample game folder "
           "(5984 × 5984 map) up to the first paint of the main window, (b) a bare Qt window "
           "with the same widgets up to its first paint, (c) `djpeg` of the same map to "
           "/dev/null. The targets hold offscreen; the Xvfb figures are for comparison.", ""]
    offscreen = read(work, "startup-offscreen.json")
    rounds = len(offscreen["startup"])
    startup_rows(table, offscreen, f"offscreen, {rounds} rounds", picture_bytes, True)
    startup_rows(table, read(work, "startup-xvfb.json"), "Xvfb", picture_bytes, False)
    out += table.lines()
    out += ["", "## Commands, in process",
            "",
            "Google Benchmark on a copy of the sample folder, the panel shown on its North "
            "designer page, each command driven through its widgets and run until its window "
            "has repainted; repetitions interleaved. The floor, in the same binary, does the "
            "same file reads and writes of the same bytes with plain open/read/write/close "
            "and sets the same texts on bare widgets.", ""]
    found = command_rows(table, command_times(read(work, "commands.json")))
    out += table.lines()
    out += ["", "## Instruction counts (callgrind)",
            "",
            "Independent of how busy the machine is. Start-up counts every thread; the "
            "commands count one run of the measured loop, the floor likewise.", ""]
    found.update(instruction_rows(table, read(work, "instructions.json")))
    out += table.lines()
    out += ["", "## File accesses per command (strace)", ""]
    access, access_missed = access_lines(read(work, "file-accesses.json"))
    out += access
    out += ["", "## Targets missed", ""]
    missed = table.missed + [(f"{c}: a file accessed more than once", None) for c in access_missed]
    if not missed:
        out.append("None.")
    for figure, key in missed:
        out.append(f"- {figure}: " + EXPLANATIONS.get(key, "not yet explained.").format(**found))
    out += ["", "## Commands", "", "The exact commands are in `scripts/bench`."]
    print("\n".join(out))


if __name__ == "__main__":
    main()
