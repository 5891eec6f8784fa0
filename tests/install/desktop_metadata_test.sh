#!/usr/bin/env bash
# The desktop entry and the AppStream metadata pass their validators without a
# word, and the manual pages render without a groff warning and document every
# command and option the programs' --help lists.
# Usage: desktop_metadata_test.sh SOURCE_DIR PANEL VANTORRA
set -uo pipefail
source_dir=$1 panel=$2 vantorra=$3
data=$source_dir/data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

echo "== desktop-file-validate"
# Plain, it prints errors, warnings and hints alike: any output is a finding.
out=$(desktop-file-validate "$data/org.vantorra.Panel.desktop" 2>&1)
code=$?
[ "$code" -eq 0 ] || fail "desktop-file-validate: exit code $code"
[ -z "$out" ] || fail "desktop-file-validate: $out"

echo "== appstreamcli validate"
appstreamcli validate --no-net "$data/org.vantorra.Panel.metainfo.xml" >"$work/appstream" 2>&1
code=$?
[ "$code" -eq 0 ] || fail "appstreamcli validate: exit code $code: $(cat "$work/appstream")"
grep -E '^[EW]: ' "$work/appstream" && fail "appstreamcli validate reports errors or warnings"
# Software centres fetch the screenshots and open the links: only over https.
grep -oE '<(image|url)[^>]*>[^<]*' "$data/org.vantorra.Panel.metainfo.xml" | grep -vE '>https://' &&
  fail "a screenshot or link of the metainfo is no https address"
# Each screenshot is one of the pictures docs/screenshots keeps, by its name.
shots=$(grep -oE '<image>[^<]*</image>' "$data/org.vantorra.Panel.metainfo.xml" | sed 's|</image>$||; s|.*/||')
[ -n "$shots" ] || fail "the metainfo has no screenshots"
for shot in $shots; do
  [ -f "$source_dir/docs/screenshots/$shot" ] || fail "the metainfo shows $shot, which docs/screenshots lacks"
done

echo "== the manual pages"
render() {  # PAGE: the page as plain text, one line per paragraph
  groff -man -Tascii -rLL=1000n -P-cbou "$1" 2>/dev/null
}
for page in vantorra-panel.1 vantorra.1; do
  out=$(groff -man -ww -z "$data/$page" 2>&1)
  [ -z "$out" ] || fail "groff warns on $page: $out"
  # An option in brackets stands apart from the word before it ("FILE [--size").
  run_together=$(render "$data/$page" | grep -E '[^ ([|]\[-')
  [ -z "$run_together" ] || fail "$page runs an option into the word before it: $run_together"
done

# Every long option the program's help lists is a tag of the page's OPTIONS,
# alone or after its short form.
documents_option() {  # RENDERED_PAGE OPTION
  sed -n '/^OPTIONS/,/^[A-Z]/p' "$1" | grep -qE -- "^ {7}(-[a-zA-Z], )?$2( |$)"
}
options_of() {  # HELP_TEXT on standard input: each --option once
  grep -oE '^ +(-[a-zA-Z], )?--[a-z][a-z-]*' | grep -oE -- '--[a-z][a-z-]*' | sort -u
}
render "$data/vantorra-panel.1" >"$work/panel.txt"
"$panel" --help >"$work/panel-help" 2>&1 || fail "vantorra-panel --help: exit code $?"
[ -n "$(options_of <"$work/panel-help")" ] || fail "no options found in vantorra-panel --help"
for option in $(options_of <"$work/panel-help"); do
  documents_option "$work/panel.txt" "$option" || fail "vantorra-panel.1 does not document $option"
done

render "$data/vantorra.1" >"$work/vantorra.txt"
"$vantorra" --help >"$work/vantorra-help" 2>&1 || fail "vantorra --help: exit code $?"
commands=$(sed -n '/^Commands:/,/^$/p' "$work/vantorra-help" | sed -n 's/^  \([a-z][a-z]*\) .*/\1/p')
[ -n "$commands" ] || fail "no commands found in vantorra --help"
for command in $commands; do
  # A command is a tag of its own in COMMANDS, at the page's indent.
  sed -n '/^COMMANDS/,/^OPTIONS/p' "$work/vantorra.txt" | grep -qE "^ {7}$command( |$)" ||
    fail "vantorra.1 lists no command $command"
  "$vantorra" "$command" --help >"$work/command-help" 2>&1 ||
    fail "vantorra $command --help: exit code $?"
  for option in $(options_of <"$work/command-help"); do
    documents_option "$work/vantorra.txt" "$option" ||
      fail "vantorra.1 does not document $option of $command"
  done
done
for option in $(options_of <"$work/vantorra-help"); do
  documents_option "$work/vantorra.txt" "$option" || fail "vantorra.1 does not document $option"
done

[ "$failures" -eq 0 ] && echo "passed"
[ "$failures" -eq 0 ]
