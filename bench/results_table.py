#!/usr/bin/env python3
"""Writes bench/RESULTS.md from what scripts/bench measured.

Usage: results_table.py WORK_DIR PICTURE_BYTES MACHINE MACHINE_DETAILS > RESULTS.md
WORK_DIR holds startup-offscreen.json, startup-xvfb.json (process_rounds.py),
commands.json (Google Benchmark), instructions.json (callgrind_counts.py),
phases-startup.json and phases-floor.json (startup_phases.py) and
file-accesses.json (file_accesses.py)."""

import json
import os
import statistics
import sys

MIB = 1024 * 1024
FIRST_PAINT_TARGET = 1.1
WHOLE_PROCESS_TARGET = 1.25
MAP_READY_TARGET = 1.3
RSS_TARGET = 1.1
COMMAND_TARGET = 1.5
FRAME_S = 1 / 60
COMMANDS = ["RaceSwitch", "Save", "LoadTxt", "ResetStats", "ShowPackageFlags", "View",
            "ExportRaceText", "ShowStats", "PlotRace"]
TARGETED_COMMANDS = {"RaceSwitch", "Save", "ResetStats"}
# Commands that sync the disk: a frame cannot hold what the disk takes, so their
# floor does the same syncs of the same files and the ratio is their target.
SYNCING_COMMANDS = {"Save", "ResetStats"}
FILE_ONCE_COMMANDS = ["RaceSwitch", "Save", "LoadTxt"]
MAP_ZOOMS = [("1/8", "zoom_1_8"), ("1/2", "zoom_1_2"), ("1×", "zoom_1"), ("4×", "zoom_4")]
MAP_REPAINT_TARGET_S = 0.002
CAPTION_THINNING_TARGET_S = 0.0005
RACE_CHECKS_TARGET_S = 0.0005
REDUCED_COPIES_TARGET = 0.4

# Why a target can be missed, as found when it was; shown only for a missed one,
# filled in with figures of this run.
EXPLANATIONS = {
    "first paint": (
        "up to its first paint the panel reads the mod's files (the installation check, both "
        "names files, race 1 of both sets with their statistics, the four package files), builds "
        "the mission page and the map window, and starts the decode, which runs beside it on the "
        "second core of this two-core virtual machine while Xvfb needs one too; the pages not in "
        "front and the window icon follow the first paint (see the phases below)."),
    "whole process": (
        "the whole process runs until the main window is idle: after its first paint it builds "
        "the four pages not in front (see the phases below: the designer pages' grids, lists "
        "and panels are richer than the floor's bare widgets) and sets the window icon, while "
        "the decode takes the second core; then it asks the decoding thread to stop and gives "
        "back what the windows hold."),
    "map ready": (
        "decoded into memory touched before, the picture takes as long as djpeg (50 ms, measured "
        "apart); into the fresh 137 MiB a decoded picture needs it takes about 80 ms, as the "
        "kernel first clears every page, where djpeg writes each row to /dev/null from one small "
        "buffer. The decode also starts only once the program runs and has chosen the picture, "
        "about 8 ms after its launch, and shares the machine with the window's construction."),
    "startup rss": (
        "peak RSS is the decoded picture, rounded up to 2 MiB huge pages, plus the widgets and "
        "Qt; more than 10 % over the floor means a second copy of the picture (a QPixmap "
        "converted instead of adopting the decoded pixels) or a leak."),
    "RaceSwitch": (
        "a race switch reads the same seven files as its floor, each once (see the file "
        "accesses), and sets the same 400 cells, but it also shows the race's name, its six "
        "medal thresholds, its three start coordinates and the statistics panel, and repaints "
        "them; the floor, a bare grid, has none of these. In instructions, which the machine's "
        "load does not touch, the switch is {RaceSwitch_ir_ratio:.2f} × its floor."),
    "map repaint": (
        "a repaint draws the part of the picture in view from the reduced copy nearest the "
        "zoom, the route, and each caption from its image made once; more than 2 ms means a "
        "paint that rescales the whole picture, a reduced copy made again or captions stroked "
        "again on every paint."),
    "caption thinning": (
        "the layout tries eight places round each of the 100 points against the legs, points "
        "and captions placed within their reach; more than 0.5 ms means a layout that weighs "
        "each place against the whole route again."),
    "race checks": (
        "the checks parse each of the page's 400 texts once and look each car id up among 192 "
        "vehicles; more than 0.5 ms means a check that parses a text again per row."),
    "marked grid": (
        "a repaint of the grid paints the rows in view, each cell asking for its tint among the "
        "findings; more than one frame means a tint set on the cells' data, which repaints and "
        "records an edit per cell."),
    "reduced copies": (
        "the reduced copies are the picture at 1/2, 1/4, 1/8 and 1/16, a third of it together; "
        "more means a copy made twice or one too many."),
    "Save accesses": (
        "Save keeps a snapshot of its nine files before it writes them: each is opened and read "
        "whole once for the copy outside the game folder (the confirming reads are that copy's), "
        "then written as before. One open shared by the copy and the write would take the "
        "snapshot into the file layer; left for later."),
    "Save": (
        "Save does the same reads, syncs and renames of the same files as its floor, and around "
        "them each file found by name in its folder, opened, locked and read twice to confirm "
        "the game did not rewrite it in between, the snapshot store locked and listed, and the "
        "watch on the race's files set again after the renames. In instructions, which the "
        "machine's load does not touch, it is {Save_ir_ratio:.2f} × its floor; more than 1.5 × "
        "in time means a step that grows with the store, as a look at the disk for each of its "
        "snapshots did."),
    "ResetStats": (
        "Reset Stats does the same reads and syncs of the same files as its floor (a snapshot "
        "of the statistics file, then the file itself), and around them the same finding, "
        "locking, confirming reads and store upkeep as Save, for one file."),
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


def median_of(runs, key):
    return statistics.median(r[key] for r in runs)


def ratio_row(table, figure, runs, floor_runs, key, floor_key, floor_label, target, met_key,
              targeted):
    values = [r[key] for r in runs]
    floor = median_of(floor_runs, floor_key)
    ratio = statistics.median(values) / floor
    table.row(figure, ms(statistics.median(values)), span(values, ms), ms(floor) + floor_label,
              f"{ratio:.2f}", f"≤ {target}" if targeted else "",
              ratio <= target if targeted else None, met_key if targeted else None)


def startup_rows(table, rounds, label, picture_bytes, targets):
    """`targets`: the keys of the figures whose target holds in these rounds."""
    a, m, n = rounds["startup"], rounds["mapready"], rounds["notinstalled"]
    b, c = rounds["floor"], rounds["djpeg"]
    ratio_row(table, f"{label}: (a) first paint of the main window", a, b, "first_paint_s",
              "first_paint_s", " (b)", FIRST_PAINT_TARGET, "first paint", "first paint" in targets)
    ratio_row(table, f"{label}: (a) whole process, quit at the first paint", a, b, "wall_s",
              "wall_s", " (b)", WHOLE_PROCESS_TARGET, "whole process", "whole process" in targets)
    ratio_row(table, f"{label}: (m) map ready after the start", m, c, "map_ready_s", "wall_s",
              " (c)", MAP_READY_TARGET, "map ready", "map ready" in targets)
    ratio_row(table, f"{label}: (n) mod not installed: first paint of the box", n, b,
              "first_paint_s", "first_paint_s", " (b)", 0, None, False)
    ratio_row(table, f"{label}: (n) mod not installed: whole process", n, b, "wall_s", "wall_s",
              " (b)", 0, None, False)
    for name, runs, key in (("b", b, "first_paint_s"), ("b", b, "wall_s"), ("c", c, "wall_s")):
        values = [r[key] for r in runs]
        what = {"first_paint_s": "first paint", "wall_s": "whole process"}[key]
        table.row(f"{label}: ({name}) {'floor window' if name == 'b' else 'djpeg of the map'}, "
                  f"{what}", ms(statistics.median(values)), span(values, ms))
    rss = [r["max_rss_kib"] for r in m]
    floor_rss = median_of(b, "max_rss_kib")
    rss_floor = picture_bytes / 1024 + floor_rss
    rss_ratio = statistics.median(rss) / rss_floor
    targeted = "startup rss" in targets
    table.row(f"{label}: peak RSS of (m)", mib(statistics.median(rss)), span(rss, mib),
              f"{mib(rss_floor)} (picture {picture_bytes / MIB:.0f} MiB + b {mib(floor_rss)})",
              f"{rss_ratio:.2f}", f"≤ {RSS_TARGET}" if targeted else "",
              rss_ratio <= RSS_TARGET if targeted else None, "startup rss" if targeted else None)
    table.row(f"{label}: peak RSS of (a)", mib(median_of(a, "max_rss_kib")),
              span([r["max_rss_kib"] for r in a], mib))
    for name, runs in (("a", a), ("m", m), ("b", b), ("c", c)):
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
        if command in SYNCING_COMMANDS:
            table.row(command, us(statistics.median(panel)), span(panel, us),
                      us(statistics.median(floor)) + " (same syncs)", f"{ratio:.2f}",
                      f"≤ {COMMAND_TARGET} × the floor", ratio <= COMMAND_TARGET, command)
            continue
        in_frame = statistics.median(panel) <= FRAME_S * 1e6
        targeted = command in TARGETED_COMMANDS
        table.row(command, us(statistics.median(panel)), span(panel, us),
                  us(statistics.median(floor)), f"{ratio:.2f}"
                  + (f" (≤ {COMMAND_TARGET}: {verdict(ratio <= COMMAND_TARGET)})"
                     if targeted else ""),
                  "one frame, 16.7 ms", in_frame, command)
    return {}


def phase_lines(panel, floor):
    out = ["| phase | the program | the floor window |", "|---|---|---|"]
    for phase, count in panel.items():
        name = phase.strip()
        label = f"&nbsp;&nbsp;{name}" if phase.startswith(" ") else name
        out.append(f"| {label} | {mega(count)} | {mega(floor.get(phase, 0))} |")
    return out


def map_view_rows(table, benchmark_json):
    times = command_times(benchmark_json)
    for label, key in MAP_ZOOMS:
        values = times[f"MapRepaint/{key}"]
        median = statistics.median(values)
        table.row(f"repaint of the view at {label}", us(median), span(values, us), "", "",
                  "≤ 2 ms", median <= MAP_REPAINT_TARGET_S * 1e6, "map repaint")
    values = times["CaptionThinning"]
    median = statistics.median(values)
    table.row("captions of a 100-point route laid out and thinned", us(median), span(values, us),
              "", "", "≤ 0.5 ms", median <= CAPTION_THINNING_TARGET_S * 1e6, "caption thinning")
    run = next(r for r in benchmark_json["benchmarks"]
               if r.get("run_type") == "iteration" and "reduced_copies_bytes" in r)
    share = run["reduced_copies_bytes"] / run["picture_bytes"]
    table.row("memory of the reduced copies", mib(run["reduced_copies_bytes"] / 1024), "",
              mib(run["picture_bytes"] / 1024) + " (the picture)", f"{share:.2f}",
              f"≤ {REDUCED_COPIES_TARGET}", share <= REDUCED_COPIES_TARGET, "reduced copies")


def race_check_rows(table, benchmark_json):
    times = command_times(benchmark_json)
    values = times["RaceChecks"]
    median = statistics.median(values)
    table.row("race checks of a page of 100 used rows", us(median), span(values, us), "", "",
              "≤ 0.5 ms", median <= RACE_CHECKS_TARGET_S * 1e6, "race checks")
    values = times["MarkedGridRepaint"]
    median = statistics.median(values)
    table.row("repaint of the marked grid", us(median), span(values, us), "", "",
              "one frame, 16.7 ms", median <= FRAME_S * 1e6, "marked grid")


def instruction_rows(table, counts):
    a, m, b, c = counts["startup"], counts["mapready"], counts["floor"], counts["djpeg"]
    found = {}
    table.row("start-up to the first paint (a), whole process", mega(a), "", mega(b) + " (b)",
              f"{a / b:.2f}")
    table.row("start-up to the map ready (m), whole process", mega(m), "",
              mega(b + c) + " (b + c)", f"{m / (b + c):.2f}")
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
           "## Start-up",
           "",
           "Interleaved rounds of (a) the program's own start-up on the sample game folder "
           "(5984 × 5984 map), quitting at the first paint of the main window; (m) the same, "
           "quitting once the map picture is decoded and handed to the map window; (n) the "
           "same in a folder without the mod, quitting at the first paint of the box; (b) a "
           "bare Qt window with the same widgets, no files and no picture, quitting at its "
           "first paint; (c) `djpeg` of the same map to /dev/null. First paint and map ready "
           "are timed by the program from its launch; whole process by the script. First "
           "paint and whole process hold their targets under Xvfb, as a desktop shows the "
           "window; map ready and memory offscreen.", ""]
    offscreen = read(work, "startup-offscreen.json")
    rounds = len(offscreen["startup"])
    startup_rows(table, offscreen, f"offscreen, {rounds} rounds", picture_bytes,
                 {"map ready", "startup rss"})
    startup_rows(table, read(work, "startup-xvfb.json"), f"Xvfb, {rounds} rounds", picture_bytes,
                 {"first paint", "whole process"})
    out += table.lines()
    out += ["", "### Start-up's phases (callgrind)", "",
            "Instructions of the function that does each phase, inclusive and summed over its "
            "calls, offscreen, in the runs of (a) and (b); the floor window builds its widgets "
            "in its own code, so only its look and first paint compare. Offscreen, the window "
            "icon's theme lookup cost almost nothing; under Xvfb it cost about 29 M before the "
            "built-in icon replaced it.", ""]
    out += phase_lines(read(work, "phases-startup.json"), read(work, "phases-floor.json"))
    out += ["", "## Commands, in process",
            "",
            "Google Benchmark on a copy of the sample folder, the panel shown on its North "
            "designer page, each command driven through its widgets and run until its window "
            "has repainted; repetitions interleaved. Every command that does not sync the disk "
            "must fit in one 60 Hz frame; Save and Reset Stats, which sync what they write and "
            "the snapshot they keep, must stay within 1.5 × a floor that keeps the same snapshot "
            "as a power cut cannot tear it (new files in a new folder, synced, the folder renamed "
            "into place) and replaces the same files with the same syncs. "
            "The floor, in the same binary, does the same file reads and writes of the same "
            "bytes with plain open/read/write/close and sets the same texts on bare widgets; "
            "the ratio is for comparison.", ""]
    found = command_rows(table, command_times(read(work, "commands.json")))
    out += table.lines()
    out += ["", "## Map view, in process",
            "",
            "The map window shown on a race of 100 used rows (a spiral round the middle of the "
            "5984 × 5984 picture, legs of about 50 m), scrolled to the picture's middle, its "
            "whole view painted into an image of the view's size (610 × 545) at each zoom, "
            "with the captions outlined and thinned away from 100 %, after every reduced copy "
            "has been made once; and the captions' layout and thinning alone.", ""]
    map_view_rows(table, read(work, "commands.json"))
    out += table.lines()
    out += ["", "## Race checks, in process",
            "",
            "The checks of a whole designer page (100 used rows with a car id that is no "
            "vehicle, a point on the one before it and a Z of 0), as they run after each edit; "
            "and the North page's grid showing that race with rows after a row whose X is 0, "
            "its view painted into an image of its size.", ""]
    race_check_rows(table, read(work, "commands.json"))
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
    missed = table.missed + [(f"{c}: a file accessed more than once", f"{c} accesses")
                             for c in access_missed]
    if not missed:
        out.append("None.")
    for figure, key in missed:
        out.append(f"- {figure}: " + EXPLANATIONS.get(key, "not yet explained.").format(**found))
    out += ["", "## Commands", "", "The exact commands are in `scripts/bench`."]
    print("\n".join(out))


if __name__ == "__main__":
    main()
