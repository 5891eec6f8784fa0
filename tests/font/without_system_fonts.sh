#!/usr/bin/env bash
# Runs a command on a machine as it would be without Wine's fonts: in a mount
# namespace of its own, Wine's font folder is covered by an empty one, and
# fontconfig sees only DejaVu, as a fallback. Exit code 77 (a skipped test)
# when the system refuses the namespace.
# Usage: without_system_fonts.sh COMMAND [ARGUMENT...]
set -uo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>$work/cache</cachedir>
</fontconfig>
CONF
export FONTCONFIG_FILE=$work/fonts.conf
if ! unshare --map-root-user --mount true 2>/dev/null; then
  echo "cannot hide the system's fonts here: unshare --map-root-user --mount is refused" >&2
  exit 77
fi
unshare --map-root-user --mount sh -c '
  if [ -d /usr/share/wine/fonts ]; then mount -t tmpfs tmpfs /usr/share/wine/fonts || exit 1; fi
  exec "$@"' sh "$@"
