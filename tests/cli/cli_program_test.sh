#!/usr/bin/env bash
# The vantorra program itself, as a user runs it from a terminal: no display,
# the exit codes scripts rely on, and a plot of the sample folder's race.
# Usage: cli_program_test.sh VANTORRA SAMPLE_GENERATOR
set -uo pipefail
vantorra=$1 generator=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# No display of any kind, and snapshots kept in this run's folder.
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_DATA_HOME="$work/data" "$vantorra" "$@"; }

echo "== help and usage errors"
run --help >"$work/help" 2>&1 || fail "--help exit code $?"
grep -q '^Usage: vantorra COMMAND' "$work/help" || fail "--help: $(cat "$work/help")"
run frobnicate >/dev/null 2>"$work/usage"
[ $? -eq 2 ] || fail "an unknown command does not exit with 2"
grep -q "unknown command 'frobnicate'" "$work/usage" || fail "usage: $(cat "$work/usage")"
run help frobnicate >/dev/null 2>&1
[ $? -eq 2 ] || fail "help of an unknown command does not exit with 2"

echo "== every command's --version, -v, --help and help COMMAND"
version=$(run --version) || fail "--version exit code $?"
[[ "$version" == "vantorra "[0-9]* ]] || fail "--version: $version"
[ "$(run -v)" = "$version" ] || fail "-v: $(run -v 2>&1)"
commands=$(sed -n '/^Commands:/,/^$/p' "$work/help" | sed -n 's/^  \([a-z][a-z]*\) .*/\1/p')
[ -n "$commands" ] || fail "no commands in --help"
for command in $commands; do
  for flag in --version -v; do
    [ "$(run "$command" "$flag" 2>&1)" = "$version" ] || fail "$command $flag: $(run "$command" "$flag" 2>&1)"
  done
  run "$command" --help >"$work/command-help" 2>&1 || fail "$command --help exit code $?"
  grep -q "^Usage: vantorra $command" "$work/command-help" || fail "$command --help: $(cat "$work/command-help")"
  [ "$(run help "$command" 2>&1)" = "$(cat "$work/command-help")" ] ||
    fail "help $command is not $command --help"
done

echo "== a folder without the mod"
mkdir "$work/empty"
(cd "$work/empty" && run status) >/dev/null 2>"$work/empty.err"
[ $? -eq 1 ] || fail "no mod: exit code not 1"
grep -q "Vantorra Mod not installed" "$work/empty.err" || fail "no mod: $(cat "$work/empty.err")"

echo "== the sample folder, from inside it and from elsewhere"
"$generator" "$work/game" >/dev/null || fail "sample folder generator"
(cd "$work/game" && run status) >"$work/status" || fail "status exit code $?"
grep -q '^Mission:' "$work/status" || fail "status: $(cat "$work/status")"
run races north --game-folder "$work/game" >"$work/races" || fail "races exit code $?"
[ "$(wc -l <"$work/races")" -eq 51 ] || fail "races: $(cat "$work/races")"
run plot north 1 -o "$work/route.png" --size 300 --game-folder "$work/game" ||
  fail "plot exit code $?"
head -c 8 "$work/route.png" | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a' ||
  fail "plot wrote no PNG"
run check --game-folder "$work/game" >"$work/check" || fail "check exit code $?"
[ "$(cat "$work/check")" = "100 races checked, 15 in use, 0 problems" ] ||
  fail "check: $(cat "$work/check")"

[ "$failures" -eq 0 ] && echo "all passed"
exit $((failures > 0))
