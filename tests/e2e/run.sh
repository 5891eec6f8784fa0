#!/usr/bin/env bash
# The real program in a real X server (run under xvfb-run):
#  1. started in an empty folder it shows the not-installed box, creates nothing
#     and exits 0 once the box is answered;
#  2. started in the sample game folder it shows its main window;
#  3. a race typed on the North designer page shows on the map after View;
#  4. --help and --version need no display, a wrong option ends with code 2;
#  5. started elsewhere with --game-folder, or the folder alone, it shows that
#     folder's mission;
#  6. both windows carry the program's icon, and the main window's class is the
#     desktop entry's StartupWMClass.
# Usage: run.sh PANEL SAMPLE_GENERATOR SCREENSHOT_DIR
# VANTORRA_E2E_SLOWDOWN=N stretches every wait N times, for a panel run slowly
# (under valgrind, say).
set -uo pipefail
panel=$1 generator=$2 shots=$3
slowdown=${VANTORRA_E2E_SLOWDOWN:-1}
nap() { sleep "$(LC_ALL=C awk -v s="$1" -v n="$slowdown" 'BEGIN { print s * n }')"; }
mkdir -p "$shots"
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null; rm -rf "$work"' EXIT
# What the panel remembers and the copies its commands keep stay in this run.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
checks=0 failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { checks=$((checks + 1)); }

# Whether a window carries an icon for task bars and window switchers.
# Asked a few times: on a loaded machine the icon may come just after the map.
has_icon() {
  for _ in $(seq $((20 * slowdown))); do
    xprop -id "$1" _NET_WM_ICON 2>/dev/null | grep -q '^_NET_WM_ICON(CARDINAL) = .*Icon (' && return 0
    sleep 0.25
  done
  return 1
}

# Waits for a visible window with exactly this title; prints its id.
wait_window() {
  timeout $((30 * slowdown)) xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

echo "== the command line, without a display"
check
help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$panel" --help) || fail "--help exit code $?"
[[ "$help" == "Usage: vantorra-panel [options]"* ]] || fail "--help printed: $help"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$panel" --version) || fail "--version exit code $?"
[[ "$version" =~ ^vantorra-panel\ [0-9.]+\ \(Qt\ 6[0-9.]*,\ libjpeg-turbo\ [0-9.]+\)$ ]] ||
  fail "--version printed: $version"
env -u DISPLAY -u WAYLAND_DISPLAY "$panel" --frobnicate >/dev/null 2>"$work/usage"
code=$?
[ "$code" -eq 2 ] || fail "an unknown option ended with $code"
grep -q "Unknown option 'frobnicate'" "$work/usage" || fail "usage error: $(cat "$work/usage")"
env -u DISPLAY -u WAYLAND_DISPLAY "$panel" "$work/no-such-folder" >/dev/null 2>"$work/missing"
code=$?
[ "$code" -eq 1 ] || fail "a game folder that does not exist ended with $code"
[ "$(cat "$work/missing")" = "vantorra-panel: the game folder '$work/no-such-folder' does not exist" ] ||
  fail "a game folder that does not exist: $(cat "$work/missing")"

echo "== not installed"
check
mkdir "$work/empty"
(cd "$work/empty" && exec "$panel") & pid=$!
box=$(wait_window "Error")
if [ -z "$box" ]; then
  fail "no box titled Error"
else
  import -window root "$shots/not-installed.png" 2>/dev/null
  xdotool windowfocus --sync "$box" key Return
  code=124
  for _ in $(seq $((100 * slowdown))); do
    if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; code=$?; break; fi
    sleep 0.1
  done
  [ "$code" -eq 0 ] || fail "exit code $code after the box was answered"
  [ -z "$(ls -A "$work/empty")" ] || fail "files were created: $(ls -A "$work/empty")"
fi
kill "$pid" 2>/dev/null; pid=

echo "== sample game folder"
check
"$generator" "$work/game" >/dev/null || fail "sample folder generator"
(cd "$work/game" && exec "$panel") & pid=$!
main=$(wait_window "GTA San Andreas Vantorra")
if [ -z "$main" ]; then
  fail "no window titled GTA San Andreas Vantorra"
else
  check
  has_icon "$main" || fail "the main window has no icon"
  # Docks match a window to its desktop entry by the window's class.
  class=$(xprop -id "$main" WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
  entry=$(sed -n 's/^StartupWMClass=//p' "$(dirname "$0")/../../data/org.vantorra.Panel.desktop")
  [ -n "$class" ] && [ "$class" = "$entry" ] ||
    fail "the window's class '$class' is not the desktop entry's StartupWMClass '$entry'"
  xdotool mousemove 1000 700  # off the window: nothing under the pointer is lit
  nap 1
  import -window root "$shots/sample-game.png" 2>/dev/null
  kill -0 "$pid" 2>/dev/null || fail "the panel ended by itself"

  echo "== a race on the map"
  check
  # Without a window manager the windows sit at 0,0 as designed, so controls are
  # found by their designed places: a page's content starts at 17,46.
  click() { xdotool mousemove "$1" "$2" click 1; nap 0.2; }
  type_at() {
    click "$1" "$2"
    xdotool key ctrl+a BackSpace
    xdotool type --delay 10 -- "$3"
    xdotool key Return
    nap 0.2
  }
  click 297 35                  # the "Race Design North" tab
  type_at 215 150 -2800         # start X, MaskEdit4
  type_at 215 193 2800          # start Y, MaskEdit5
  type_at 177 362 -2700         # row 2, X and Y
  type_at 273 362 2750
  type_at 177 386 -2600         # row 3
  type_at 273 386 2800
  type_at 177 410 0             # row 4: X = 0 ends the race on row 3
  click 287 283                 # View, Button11
  map=$(wait_window "Form2")
  if [ -z "$map" ]; then
    fail "no window titled Form2 after View"
  else
    has_icon "$map" || fail "the map window has no icon"
    nap 0.5
    import -window root "$shots/map.png" 2>/dev/null
    # Red marker pixels in a box at a marker's top-left corner: one pixel per
    # world unit from (-2992, 2992) on the sample folder's blank map.
    red_pixels() {
      convert "$shots/map.png" -crop "16x16+$1+$2" +repage \
        -fx '(r > 0.8 && g < 0.3 && b < 0.3) ? 1 : 0' -format '%[fx:round(mean * w * h)]' info:
    }
    for marker in "S 192 192" "2 292 242" "F 392 192"; do
      set -- $marker
      [ "$(red_pixels "$2" "$3")" -ge 10 ] || fail "no marker $1 at $2,$3"
    done
    [ "$(red_pixels 500 300)" -eq 0 ] || fail "red where no marker belongs"
    land=$(convert "$shots/map.png" -format '%[fx:round(255 * p{100,100}.g)]' info:)
    [ "$land" -ge 218 ] && [ "$land" -le 238 ] || fail "no map picture under the markers ($land)"
  fi
fi
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=

echo "== what was typed and not saved outlives the kill"
check
(cd "$work/game" && exec "$panel") & pid=$!
offer=$(wait_window "Confirm")
if [ -z "$offer" ]; then
  fail "no offer of the unsaved race after a kill"
else
  nap 0.5
  xdotool windowfocus --sync "$offer" 2>/dev/null
  xdotool key Escape  # No: not taken back
  [ -n "$(wait_window "GTA San Andreas Vantorra")" ] || fail "no main window after the offer"
fi
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=

echo "== --game-folder, or the folder alone, started in another folder"
mkdir "$work/elsewhere"
for given in "--game-folder FOLDER" "FOLDER"; do
  check
  if [ "$given" = FOLDER ]; then
    (cd "$work/elsewhere" && exec "$panel" "$work/game") & pid=$!
  else
    (cd "$work/elsewhere" && exec "$panel" --game-folder "$work/game") & pid=$!
  fi
  if [ -z "$(wait_window "GTA San Andreas Vantorra")" ]; then
    fail "no main window with: $given"
  else
    xdotool mousemove 1000 700
    nap 1
    import -window root "$shots/game-folder.png" 2>/dev/null
    # The mission page as started in the folder itself: the same status, packages and cash.
    page() { convert "$1" -crop 560x300+0+40 +repage "$2"; }
    page "$shots/sample-game.png" "$work/page-here.png"
    page "$shots/game-folder.png" "$work/page-given.png"
    differ=$(compare -metric AE "$work/page-here.png" "$work/page-given.png" null: 2>&1)
    [ "$differ" = 0 ] ||
      fail "with $given the mission page differs from the one started in the folder ($differ pixels)"
    [ -z "$(ls -A "$work/elsewhere")" ] || fail "files were created where it started"
  fi
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=
done

echo "== the pause switch"
check
"$generator" "$work/paused" >/dev/null || fail "sample folder generator"
save="$work/paused/VTOR/VTRSAVE.SAV"
cp "$save" "$work/save-before"
(cd "$work/paused" && exec "$panel") & pid=$!
if [ -z "$(wait_window "GTA San Andreas Vantorra")" ]; then
  fail "no main window for the pause switch"
else
  nap 0.5
  xdotool mousemove 291 286 click 1   # Button7 on the "Vantorra" page, current at start
  box=$(wait_window "Error")
  if [ -z "$box" ]; then
    fail "no notice after the pause switch"
  else
    xdotool windowfocus --sync "$box" key Return
    cmp -s "$work/paused/VTOR/VTRSAVE.BAK" "$work/save-before" || fail "the backup is not the former save"
    # The paused save: status 2 at byte 0, 400 packages at byte 32, the rest as before.
    expected="$work/save-expected"
    cp "$work/save-before" "$expected"
    printf '\x02\x00\x00\x00' | dd of="$expected" bs=1 seek=0 conv=notrunc 2>/dev/null
    printf '\x90\x01\x00\x00' | dd of="$expected" bs=1 seek=32 conv=notrunc 2>/dev/null
    cmp -s "$save" "$expected" || fail "the paused save is not the former save with status 2 and 400 packages"
  fi
fi
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=

echo "$(( checks - failures )) passed, $failures failed"
[ "$failures" -eq 0 ]
