#!/usr/bin/env bash
# scripts/check-layers on a copy of the tree: the tree as it is passes, and each
# stray edge planted into it (an include across the layers, a Qt module a layer
# may not use, a link edge the table does not allow) fails with its file and line.
# Usage: check_layers_test.sh SOURCE_DIR
set -uo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

tree=$work/tree
mkdir "$tree"
(cd "$source" && git ls-files -z | xargs -0 cp --parents -t "$tree") || fail "copying the tree"
git -C "$tree" init -q && git -C "$tree" add -A || fail "making the copy a repository"

run_check() { bash "$tree/scripts/check-layers" >"$work/out" 2>&1; }

run_check || fail "the tree as it is: $(cat "$work/out")"

# FILE, LINE to put first in it, the message expected.
plants=(
  'cli/plot_command.cpp|#include "ui/map_zoom.h"|cli/plot_command.cpp:1: includes "ui/…"; cli/ may include moddata/, picture/, mapdraw/, version/'
  'picture/jpeg_decoder.cpp|#include "mapdraw/jpeg_image.h"|picture/jpeg_decoder.cpp:1: includes "mapdraw/…"; picture/ may include moddata/'
  'moddata/race_values.cpp|#include <QString>|moddata/race_values.cpp:1: includes <QString> of QtCore; moddata/ may use no outside library'
  'mapdraw/route_painting.cpp|#include <QtWidgets/QLabel>|mapdraw/route_painting.cpp:1: includes <QtWidgets/QLabel> of QtWidgets; mapdraw/ may use Qt6::Gui'
  'cli/check_command.cpp|#include <QWidget>|cli/check_command.cpp:1: includes <QWidget> of QtWidgets; cli/ may use Qt6::Gui'
  'mapdraw/CMakeLists.txt|target_link_libraries(mapdraw PRIVATE ui)|mapdraw/CMakeLists.txt:1: links ui of ui/; mapdraw/ may link moddata/, picture/'
  'moddata/CMakeLists.txt|target_link_libraries(moddata PUBLIC Qt6::Core)|moddata/CMakeLists.txt:1: links Qt6::Core; moddata/ may use no outside library'
)
for plant in "${plants[@]}"; do
  IFS='|' read -r file line expected <<<"$plant"
  cp "$tree/$file" "$work/kept"
  { echo "$line"; cat "$work/kept"; } >"$tree/$file"
  if run_check; then
    fail "$file with $line passed"
  elif ! grep -qxF -- "$expected" "$work/out"; then
    fail "$file with $line: expected '$expected', got: $(cat "$work/out")"
  elif [ "$(grep -c ':1: ' "$work/out")" -ne 1 ]; then
    fail "$file with $line: more than the planted edge: $(cat "$work/out")"
  fi
  cp "$work/kept" "$tree/$file"
done

[ "$failures" -eq 0 ] && echo "passed"
[ "$failures" -eq 0 ]
