#!/usr/bin/env bash
# The Debian package as a user gets it: lintian finds no error in it, dpkg
# installs it, the installed programs run on the system's libraries, the
# desktop files are where desktops look for them, and dpkg removes every file
# again. Installs and removes a package, so it needs root; CI runs it on the
# .deb scripts/package prints.
# Usage: deb_check.sh PACKAGE.deb
set -uo pipefail
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
  echo "usage: $0 PACKAGE.deb" >&2
  exit 2
fi
deb=$(realpath "$1")
if [ "$(id -u)" -ne 0 ]; then
  echo "FAIL: installing a package needs root"
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

name=$(dpkg-deb -f "$deb" Package)
version=$(dpkg-deb -f "$deb" Version)
app_id=org.vantorra.Panel

echo "== the control fields of $name $version"
[ "$name" = vantorra-panel ] || fail "package name '$name'"
[ "$(dpkg-deb -f "$deb" Section)" = utils ] || fail "section '$(dpkg-deb -f "$deb" Section)'"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] ||
  fail "architecture '$(dpkg-deb -f "$deb" Architecture)', not this machine's"
# Depends come from dpkg-shlibdeps: the libraries the programs link, and not
# the font package, whose faces are built into the programs.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6core6 libqt6gui6 libqt6widgets6 libjpeg62-turbo; do
  grep -Eq "(^|, )$library( |,|$)" <<<"$depends" || fail "Depends lacks $library: $depends"
done
grep -q fonts-wine <<<"$depends" && fail "Depends names fonts-wine: $depends"

echo "== lintian"
lintian "$deb" >"$work/lintian" 2>&1
cat "$work/lintian"
grep -q '^E:' "$work/lintian" && fail "lintian reports errors"

echo "== dpkg -i"
if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'ok installed'; then
  echo "note: $name was installed already; dpkg -i replaces it and the end removes it"
fi
if ! dpkg -i "$deb" >"$work/dpkg-i" 2>&1; then
  cat "$work/dpkg-i"
  fail "dpkg -i"
  exit 1
fi
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v -e '/$' -e '^$' | sort >"$work/files"

echo "== the installed programs"
for program in vantorra-panel vantorra; do
  [ "$(command -v "$program")" = "/usr/bin/$program" ] ||
    fail "$program is not found in PATH as /usr/bin/$program: $(command -v "$program")"
  out=$("/usr/bin/$program" --version 2>&1)
  code=$?
  [ "$code" -eq 0 ] || fail "$program --version: exit code $code: $out"
  [[ "$out" == "$program $version "* ]] || fail "$program --version says '$out', not $version"
done
/usr/bin/vantorra --help >"$work/help" 2>&1 || fail "vantorra --help: exit code $?"
grep -q '^Commands:' "$work/help" || fail "vantorra --help prints no commands: $(cat "$work/help")"
# A real command on the installed libraries: a folder without the mod is a
# problem found (1), and an unknown option a usage error (2).
mkdir "$work/no-mod"
/usr/bin/vantorra status --game-folder "$work/no-mod" >/dev/null 2>"$work/status.err"
code=$?
[ "$code" -eq 1 ] || fail "vantorra status without the mod: exit code $code, not 1"
grep -q 'not installed' "$work/status.err" || fail "vantorra status: $(cat "$work/status.err")"
/usr/bin/vantorra-panel --no-such-option >/dev/null 2>&1
code=$?
[ "$code" -eq 2 ] || fail "vantorra-panel --no-such-option: exit code $code, not 2"

echo "== the installed files"
for file in usr/share/applications/$app_id.desktop \
            usr/share/icons/hicolor/scalable/apps/$app_id.svg \
            usr/share/icons/hicolor/48x48/apps/$app_id.png \
            usr/share/icons/hicolor/128x128/apps/$app_id.png \
            usr/share/metainfo/$app_id.metainfo.xml \
            usr/share/man/man1/vantorra-panel.1.gz usr/share/man/man1/vantorra.1.gz \
            usr/share/doc/$name/copyright; do
  [ -f "/$file" ] || fail "/$file is not installed"
done
while read -r file; do
  [ -e "/$file" ] || fail "/$file of the package is not on the disk"
  if [ -f "/$file" ] && [ ! -x "/$file" ]; then
    [ "$(stat -c %a "/$file")" = 644 ] || fail "/$file has mode $(stat -c %a "/$file"), not 644"
  fi
done <"$work/files"
out=$(desktop-file-validate "/usr/share/applications/$app_id.desktop" 2>&1)
[ -z "$out" ] || fail "desktop-file-validate: $out"
appstreamcli validate --no-net "/usr/share/metainfo/$app_id.metainfo.xml" >"$work/appstream" 2>&1 ||
  fail "appstreamcli validate: $(cat "$work/appstream")"
for page in vantorra-panel vantorra; do
  out=$(gzip -dc "/usr/share/man/man1/$page.1.gz" | groff -man -ww -z 2>&1) ||
    fail "the installed $page(1) does not render"
  [ -z "$out" ] || fail "groff warns on the installed $page(1): $out"
done

echo "== dpkg -r"
dpkg -r "$name" >"$work/dpkg-r" 2>&1 || { cat "$work/dpkg-r"; fail "dpkg -r"; }
status=$(dpkg-query -W -f='${Status}' "$name" 2>/dev/null)
case "$status" in
  "" | *not-installed) ;;
  *) fail "after dpkg -r the package's status is '$status'" ;;
esac
while read -r file; do
  [ -e "/$file" ] && fail "/$file is left after dpkg -r"
done <"$work/files"
[ -e "/usr/share/doc/$name" ] && fail "/usr/share/doc/$name is left after dpkg -r"

[ "$failures" -eq 0 ] && echo "passed"
[ "$failures" -eq 0 ]
