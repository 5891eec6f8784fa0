#!/usr/bin/env bash
# scripts/panel-screenshot, which scripts/run uses without a display, run under
# xvfb-run: it never waits forever, it fails, saying so, when the panel shows
# a box instead of its window, and it leaves no panel behind.
# Usage: panel_screenshot_test.sh PANEL SAMPLE_GENERATOR PANEL_SCREENSHOT_SCRIPT
set -uo pipefail
panel=$1 generator=$2 script=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

echo "== the mod not installed: the box, not a wait"
mkdir "$work/empty"
"$script" "$panel" "$work/empty" "$work/box.png" 30 2>"$work/box.err"
code=$?
[ "$code" -ne 0 ] || fail "exit code 0 though the panel showed a box"
grep -q 'The panel showed a box titled "Error" instead of its window' "$work/box.err" ||
  fail "no word of the box: $(cat "$work/box.err")"
[ -s "$work/box.png" ] || fail "no screenshot of the box"

echo "== the sample game folder: the window"
"$generator" "$work/game" >/dev/null || fail "sample folder generator"
if "$script" "$panel" "$work/game" "$work/panel.png" 30 2>"$work/panel.err"; then
  [ -s "$work/panel.png" ] || fail "no screenshot"
else
  fail "exit code $? on the sample folder: $(cat "$work/panel.err")"
fi
# The panel has ended with the script: no window of it is left for what
# runs next on the display to find.
[ -z "$(xdotool search --onlyvisible --name '^GTA San Andreas Vantorra$' 2>/dev/null)" ] ||
  fail "the panel's window stayed after the script ended"

echo "== a panel that never shows a window: the time limit"
printf '#!/bin/sh\nexec sleep 600\n' >"$work/silent"
chmod +x "$work/silent"
"$script" "$work/silent" "$work/empty" "$work/none.png" 2 2>"$work/silent.err"
code=$?
[ "$code" -ne 0 ] || fail "exit code 0 without a window"
grep -q "did not appear within 2 seconds" "$work/silent.err" || fail "no word of the time limit"

[ "$failures" -eq 0 ] && echo "passed"
[ "$failures" -eq 0 ]
