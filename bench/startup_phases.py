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
    ("the main window's widgets, every page", "ui::TForm1::TForm1("),
    ("the start-up reads and fills", "ui::TForm1::Start()"),
    ("  of which the races shown", "ui::RaceDesignerPage::ShowRace()"),
    ("  of which the statistics panels", "ui::TForm1::ShowStats()"),
    ("  of which the package pages", "ui::TForm1::ShowPackageFlags()"),
    ("the map window", "ui::TForm1::CreateMapWindow("),
    ("the first paint", "QWidgetRepaintManager::paintAndFlush()"),
    ("after it: the pages not in front built", "ui::TForm1::BuildPagesNotInFront()"),
    ("  of which the two designer pages", "ui::RaceDesignerPage::Build()"),
    ("  of which the two package pages", "ui::PackagesPage::Build()"),
    ("after it: the window icon", "app::(anonymous namespace)::IconAfterFirstPaint::event("),
]

# "  55,563,931 ( 9.00%)  file:function [object]": the file has no colon, the
# function's own start at the first one; each function is listed once by its
# source file and once by its object, so a phase takes the larger.
LINE = re.compile(r"^\s*([\d,]+)\s+\([^)]*\)\s+[^:\s]*:(?!:)(.*?)(?:\s+\[[^\]]*\])?$")


def phases(path):
    annotated = subprocess.run(
        ["callgrind_annotate", "--inclusive=yes", "--threshold=100", path],
        check=True, capture_output=True, text=True).stdout
    listed = []
    for line in annotated.splitlines():
        match = LINE.match(line)
        if match:
            listed.append((match.group(2), int(match.group(1).replace(",", ""))))
    return {phase: max((count for name, count in listed if name.startswith(function)), default=0)
            for phase, function in PHASES}


if __name__ == "__main__":
    json.dump(phases(sys.argv[1]), sys.stdout, indent=1)
