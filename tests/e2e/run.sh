#!/usr/bin/env bash
# The real program in a real X server (run under xvfb-run):
#  1. started in an empty folder it shows the not-installed box, creates nothing
#     and exits 0 once the box is answered;
#  2. started in the sample game folder it shows its main window.
# Usage: run.sh PANEL SAMPLE_GENERATOR SCREENSHOT_DIR
set -uo pipefail
panel=$1 generator=$2 shots=$3
mkdir -p "$shots"
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Waits for a visible window with exactly this title; prints its id.
wait_window() {
  timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

echo "== not installed"
mkdir "$work/empty"
(cd "$work/empty" && exec "$panel") & pid=$!
box=$(wait_window "Error")
if [ -z "$box" ]; then
  fail "no box titled Error"
else
  import -window root "$shots/not-installed.png" 2>/dev/null
  xdotool windowfocus --sync "$box" key Return
  code=124
  for _ in $(seq 100); do
    if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; code=$?; break; fi
    sleep 0.1
  done
  [ "$code" -eq 0 ] || fail "exit code $code after the box was answered"
  [ -z "$(ls -A "$work/empty")" ] || fail "files were created: $(ls -A "$work/empty")"
fi
kill "$pid" 2>/dev/null; pid=

echo "== sample game folder"
"$generator" "$work/game" >/dev/null || fail "sample folder generator"
(cd "$work/game" && exec "$panel") & pid=$!
if [ -z "$(wait_window "GTA San Andreas Vantorra")" ]; then
  fail "no window titled GTA San Andreas Vantorra"
else
  sleep 1
  import -window root "$shots/sample-game.png" 2>/dev/null
  kill -0 "$pid" 2>/dev/null || fail "the panel ended by itself"
fi
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=

echo "$(( 2 - failures )) passed, $failures failed"
[ "$failures" -eq 0 ]
