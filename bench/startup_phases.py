#!/usr/bin/env python3
"""The start-up's phases in instructions: the inclusive count of the function
that does each phase, read from a whole-process callgrind file by
callgrind_annotate. Independent of how busy the machine is, and summed over
every call of the function. Prints JSON {phase: Ir}; a phase whose function
never ran counts 0.

Usage: startup_phases.py CALLGRIND_FILE"""

import json
import re
import subprocess
import sys

# Each phase and the function (demangled, as callgrind_annotate names it) whose
# inclusive count is the phase's, in the order they run.
PHASES = [
    ("the designed look", "ui::ApplyDesignedLook("),
    ("the window icon", "QIcon::fromTheme("),
    ("the main window's widgets, every page", "ui::TForm1::TForm1("),
    ("  of which the two designer pages", "ui::RaceDesignerPage::RaceDesignerPage("),
    ("  of which the two package pages", "ui::PackagesPage::PackagesPage("),
    ("the start-up reads and fills", "ui::TForm1::Start()"),
    ("  of which the races shown", "ui::RaceDesignerPage::ShowRace()"),
    ("  of which the statistics panels", "ui::TForm1::ShowStats()"),
    ("  of which the package pages", "ui::TForm1::ShowPackageFlags()"),
    ("the map window", "ui::TForm1::CreateMapWindow("),
    ("the first paint", "QWidgetRepaintManager::paintAndFlush()"),
]

LINE = re.compile(r"^\s*([\d,]+)\s+(?:\([^)]*\)\s+)?(?:\S*:)?(.*?)(?:\s+\[[^\]]*\])?$")


def phases(path):
    annotated = subprocess.run(
        ["callgrind_annotate", "--inclusive=yes", "--threshold=100", path],
        check=True, capture_output=True, text=True).stdout
    counts = {}
    for line in annotated.splitlines():
        match = LINE.match(line)
        if match:
            function = match.group(2)
            counts[function] = counts.get(function, 0) + int(match.group(1).replace(",", ""))
    found = {}
    for phase, function in PHASES:
        found[phase] = sum(count for name, count in counts.items() if name.startswith(function))
    return found


if __name__ == "__main__":
    json.dump(phases(sys.argv[1]), sys.stdout, indent=1)
