#!/bin/sh
# Writes the reference pictures of every screen (tests/data/screens/screens.txt) from a
# build: the desktop program's screenshots and the browser build's canvas. Run it on the
# tree whose pictures are the reference, never on a change that is to be compared.
#   tests/make_screens.sh [RELEASE_BUILD_DIR] [WEB_DIR]
set -eu
ROOT=$(CDPATH= cd -- "$(dirname -- "$0")/.." && pwd)
BIN=${1:-$ROOT/build/release}/frontends/desktop/tapkeizer
WEB=${2:-$ROOT/build/web}
OUT=$ROOT/tests/data/screens
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
[ "${1:-}" = - ] || grep -v '^#' "$OUT/screens.txt" | while read -r name screen frame script; do
  [ -n "$name" ] || continue
  set -- --seed 5 --window 640x360 --screen "$screen" --screenshot "$OUT/desktop-$name.png" --frames "$frame"
  [ -n "${script:-}" ] && set -- "$@" --script "$ROOT/$script"
  rm -rf "$TMP/data"
  LANG=C.UTF-8 LANGUAGE= XDG_CACHE_HOME=$TMP/cache SDL_VIDEODRIVER=offscreen "$BIN" --data-dir "$TMP/data" --assets "$ROOT/assets" "$@" >/dev/null
  echo "$OUT/desktop-$name.png"
done
[ "$WEB" = - ] || TK_WEB_DIR=$WEB node "$ROOT/tests/web/screens.js" "$OUT"
