#!/usr/bin/env bash
# A build configured with the defaults, as a user's first build is, treats
# warnings as warnings; asked for, they are errors (as the test suite and CI
# build). Configures only, in scratch folders.
# Usage: default_flags_test.sh SOURCE_DIR
set -uo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

configure() {  # FOLDER [OPTION...]: configures, with every compile command written down
  local folder=$1
  shift
  cmake -S "$source" -B "$folder" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "$@" >"$folder.log" 2>&1 ||
    fail "configure $*: $(tail -n 5 "$folder.log")"
}

# grep reads the files itself: a pipe into grep -q breaks the writer's pipe at
# the first match, which pipefail would count as a failure.
configure "$work/default"
grep -q -- '-Werror' "$work/default/compile_commands.json" &&
  fail "the default build treats warnings as errors"
configure "$work/werror" -DVANTORRA_WERROR=ON
grep -q -- '-Werror' "$work/werror/compile_commands.json" ||
  fail "VANTORRA_WERROR=ON does not treat warnings as errors"

[ "$failures" -eq 0 ] && echo "passed"
[ "$failures" -eq 0 ]
