#!/usr/bin/env bash
# scripts/check-layers on a copy of the tree: the tree as it is passes, each stray
# edge planted into it (an include across the layers, written from the root or
# relative to the file, a Qt module a layer may not use, a link edge the table
# does not allow, a sub-folder reaching into a sibling) fails with its file and
# line, and includes that stay inside what their folder may use pass. A nested
# folder without a row of its own is added to the copy.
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

# A folder nested in moddata/ without a row of its own, with a ui/ of its own,
# which its includes find before the root's.
nested=(moddata/inner/deep.h moddata/inner/ui/guard.h)
for file in "${nested[@]}"; do mkdir -p "$tree/${file%/*}" && touch "$tree/$file"; done
git -C "$tree" add "${nested[@]}" || fail "adding the nested files"
run_check || fail "the tree with the nested folder: $(cat "$work/out")"

# Puts LINE first in FILE, runs the check and puts FILE back; the check's
# status is the function's.
planted() {
  cp "$tree/$1" "$work/kept"
  { echo "$2"; cat "$work/kept"; } >"$tree/$1"
  run_check
  local status=$?
  cp "$work/kept" "$tree/$1"
  return $status
}

# FILE, LINE to put first in it, the message expected.
plants=(
  'cli/plot_command.cpp|#include "ui/map/map_zoom.h"|cli/plot_command.cpp:1: includes "ui/map/…"; cli/ may include moddata/, picture/, mapdraw/, version/'
  'picture/jpeg_decoder.cpp|#include "mapdraw/jpeg_image.h"|picture/jpeg_decoder.cpp:1: includes "mapdraw/…"; picture/ may include moddata/'
  'moddata/races/race_text.cpp|#include "../../ui/common/guard.h"|moddata/races/race_text.cpp:1: includes "ui/common/…"; moddata/races/ may include moddata/files/'
  'moddata/inner/deep.h|#include "./x/../../../ui/Unit1.h"|moddata/inner/deep.h:1: includes "ui/…"; moddata/ may include no other folder'
  'moddata/inner/deep.h|#include "../../ui/Unit1.h"|moddata/inner/deep.h:1: includes "ui/…"; moddata/ may include no other folder'
  'moddata/races/race_text.cpp|#include "../../../guard.h"|moddata/races/race_text.cpp:1: includes "../../../guard.h", which is outside the repository'
  'moddata/files/block_file.cpp|#include "../races/race_set.h"|moddata/files/block_file.cpp:1: includes "moddata/races/…"; moddata/files/ may include no other folder'
  'moddata/races/race_files.cpp|#include "moddata/store/snapshots.h"|moddata/races/race_files.cpp:1: includes "moddata/store/…"; moddata/races/ may include moddata/files/'
  'ui/map/Unit2.cpp|#include "ui/designer/race_designer_page.h"|ui/map/Unit2.cpp:1: includes "ui/designer/…"; ui/map/ may include moddata/, picture/, mapdraw/, document/, ui/common/'
  'ui/map/map_gestures.cpp|#include "../designer/race_designer_page.h"|ui/map/map_gestures.cpp:1: includes "ui/designer/…"; ui/map/ may include moddata/, picture/, mapdraw/, document/, ui/common/'
  'ui/designer/race_marks.cpp|#include "../Unit1.h"|ui/designer/race_marks.cpp:1: includes "ui/…"; ui/designer/ may include moddata/, document/, ui/common/'
  'ui/mission/mission_page.cpp|#include "../../cli/command.h"|ui/mission/mission_page.cpp:1: includes "cli/…"; ui/mission/ may include moddata/, ui/common/'
  'moddata/races/race_values.cpp|#include <QString>|moddata/races/race_values.cpp:1: includes <QString> of QtCore; moddata/races/ may use no outside library'
  'mapdraw/route_painting.cpp|#include <QtWidgets/QLabel>|mapdraw/route_painting.cpp:1: includes <QtWidgets/QLabel> of QtWidgets; mapdraw/ may use Qt6::Gui'
  'cli/check_command.cpp|#include <QWidget>|cli/check_command.cpp:1: includes <QWidget> of QtWidgets; cli/ may use Qt6::Gui'
  'mapdraw/CMakeLists.txt|target_link_libraries(mapdraw PRIVATE ui)|mapdraw/CMakeLists.txt:1: links ui of ui/; mapdraw/ may link moddata/, picture/'
  'moddata/CMakeLists.txt|target_link_libraries(moddata PUBLIC Qt6::Core)|moddata/CMakeLists.txt:1: links Qt6::Core; moddata/ may use no outside library'
)
for plant in "${plants[@]}"; do
  IFS='|' read -r file line expected <<<"$plant"
  if planted "$file" "$line"; then
    fail "$file with $line passed"
  elif ! grep -qxF -- "$expected" "$work/out"; then
    fail "$file with $line: expected '$expected', got: $(cat "$work/out")"
  elif [ "$(grep -c ':1: ' "$work/out")" -ne 1 ]; then
    fail "$file with $line: more than the planted edge: $(cat "$work/out")"
  fi
done

# FILE, LINE to put first in it: includes that stay in the folder, or leave the
# table's folders, and pass.
keeps=(
  'moddata/races/race_text.cpp|#include "./race_values.h"'
  'moddata/races/race_text.cpp|#include "../races/race_values.h"'
  'moddata/races/race_text.cpp|#include "../files/block_file.h"'
  'moddata/races/race_text.cpp|#include "stdio.h"'
  'moddata/inner/deep.h|#include "../races/race_values.h"'
  'moddata/inner/deep.h|#include "ui/guard.h"'
  'ui/Unit1.cpp|#include "map/map_zoom.h"'
  'app/main.cpp|#include "ui/designer/race_marks.h"'
  'ui/map/Unit2.cpp|#include "../common/dialogs.h"'
  'ui/designer/race_marks.cpp|#include "../../moddata/races/race_text.h"'
)
for keep in "${keeps[@]}"; do
  IFS='|' read -r file line <<<"$keep"
  planted "$file" "$line" || fail "$file with $line: $(cat "$work/out")"
done

[ "$failures" -eq 0 ] && echo "passed"
[ "$failures" -eq 0 ]
