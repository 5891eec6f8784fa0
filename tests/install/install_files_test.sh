#!/usr/bin/env bash
# `cmake --install` into a scratch DESTDIR puts exactly the programs and the
# desktop's files in place, and they refer to each other by the names that are
# installed: the desktop entry's program and icon, the metainfo's launchable
# and binaries. No root needed.
# Usage: install_files_test.sh BUILD_DIR
set -uo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

app_id=org.vantorra.Panel
root=$work/root
if ! DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi

echo "== the installed files"
# Sorted as LC_ALL=C sorts.
cat >"$work/expected" <<EOF
usr/bin/vantorra
usr/bin/vantorra-panel
usr/share/applications/$app_id.desktop
usr/share/doc/vantorra-panel/changelog.gz
usr/share/doc/vantorra-panel/copyright
usr/share/icons/hicolor/128x128/apps/$app_id.png
usr/share/icons/hicolor/48x48/apps/$app_id.png
usr/share/icons/hicolor/scalable/apps/$app_id.svg
usr/share/man/man1/vantorra-panel.1.gz
usr/share/man/man1/vantorra.1.gz
usr/share/metainfo/$app_id.metainfo.xml
EOF
(cd "$root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$work/installed"
while read -r file; do fail "installed but not expected: $file"; done \
  < <(LC_ALL=C comm -13 "$work/expected" "$work/installed")
while read -r file; do fail "expected but not installed: $file"; done \
  < <(LC_ALL=C comm -23 "$work/expected" "$work/installed")

echo "== the programs"
for program in vantorra-panel vantorra; do
  file=$root/usr/bin/$program
  [ -x "$file" ] || { fail "$program is not executable"; continue; }
  # The program itself, not another of the build's executables under its name.
  out=$("$file" --version 2>&1) || fail "$program --version: exit code $?"
  [[ "$out" == "$program "[0-9]* ]] || fail "$program --version says '$out'"
done

echo "== the icons"
png_size() {  # FILE: "WIDTHxHEIGHT" from the PNG header
  local bytes
  read -r -a bytes < <(od -An -tu1 -j16 -N8 "$1")
  [ "${#bytes[@]}" -eq 8 ] || return 1
  echo "$(((bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3]))x$(((bytes[4] << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7]))"
}
for size in 48 128; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ -f "$png" ] || continue
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is no PNG"
  [ "$(png_size "$png")" = "${size}x${size}" ] ||
    fail "the ${size}x${size} icon is $(png_size "$png") pixels"
done

echo "== the compressed files"
for gz in usr/share/man/man1/vantorra-panel.1.gz usr/share/man/man1/vantorra.1.gz \
          usr/share/doc/vantorra-panel/changelog.gz; do
  [ -f "$root/$gz" ] || continue
  gzip -t "$root/$gz" 2>/dev/null || { fail "$gz is no gzip file"; continue; }
  # gzip -n: no file name (flag bit 3) and no time stamp, so a rebuild gives
  # the same bytes.
  read -r -a header < <(od -An -tu1 -N8 "$root/$gz")
  (((header[3] & 8) == 0)) || fail "$gz keeps the file's name"
  [ "${header[4]}${header[5]}${header[6]}${header[7]}" = 0000 ] || fail "$gz keeps a time stamp"
done
for page in vantorra-panel vantorra; do
  gzip -dc "$root/usr/share/man/man1/$page.1.gz" 2>/dev/null | head -n 1 |
    grep -q "^\.TH $(tr a-z A-Z <<<"$page") 1 " || fail "$page.1.gz holds no $page(1) page"
done

echo "== what the desktop entry and the metainfo name"
desktop=$root/usr/share/applications/$app_id.desktop
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
if [ -f "$desktop" ] && [ -f "$metainfo" ]; then
  exec_line=$(sed -n 's/^Exec=//p' "$desktop")
  [ -x "$root/usr/bin/${exec_line%% *}" ] || fail "Exec=$exec_line: no such installed program"
  [ "$exec_line" = "vantorra-panel --choose-game-folder %f" ] ||
    fail "Exec=$exec_line, not the panel opening the folder given or asking for one"
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [ "$icon" = "$app_id" ] || fail "Icon=$icon, not $app_id"
  for dir in scalable/apps/$icon.svg 48x48/apps/$icon.png 128x128/apps/$icon.png; do
    [ -f "$root/usr/share/icons/hicolor/$dir" ] || fail "Icon=$icon: no hicolor/$dir"
  done
  id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$metainfo")
  [ "$id" = "$app_id" ] || fail "the metainfo's id is '$id', not $app_id"
  launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
  [ -f "$root/usr/share/applications/$launchable" ] ||
    fail "the metainfo launches '$launchable', which is not installed"
  binaries=$(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$metainfo")
  [ "$(LC_ALL=C sort <<<"$binaries" | tr '\n' ' ')" = "vantorra vantorra-panel " ] ||
    fail "the metainfo provides '$(tr '\n' ' ' <<<"$binaries")', not both programs"
  for binary in $binaries; do
    [ -x "$root/usr/bin/$binary" ] || fail "the metainfo provides $binary, which is not installed"
  done
fi

# AppStream's own look at the tree: the metainfo beside the desktop entry it launches.
appstreamcli validate-tree --no-net "$root" >"$work/tree" 2>&1 ||
  fail "appstreamcli validate-tree: $(cat "$work/tree")"

[ "$failures" -eq 0 ] && echo "passed"
[ "$failures" -eq 0 ]
