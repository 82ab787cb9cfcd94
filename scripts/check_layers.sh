#!/bin/sh
# The rooms of src/ from the lowest to the highest. A file may include its own room and
# the rooms below it, never one above: the engine knows nothing of the game, the rules
# nothing of the screens, and only src/game/ puts the whole program together.
# `--list` prints every include that crosses rooms; it fails on one against this order.
# Usage: check_layers.sh [--list] [SRC_DIR]
set -eu
ORDER="draw typeset storage sound engine state text look cards board minigames extras screens game"
LIST=""
if [ "${1:-}" = "--list" ]; then LIST=1; shift; fi
SRC=${1:-$(CDPATH= cd -- "$(dirname -- "$0")/../src" && pwd)}

rank() {
  i=0
  for r in $ORDER; do
    [ "$r" = "$1" ] && { echo "$i"; return; }
    i=$((i + 1))
  done
  echo -1
}

status=0
crossing=0
for dir in "$SRC"/*/; do
  room=$(basename "$dir")
  from=$(rank "$room")
  if [ "$from" -lt 0 ]; then
    echo "src/$room/ is not in the order of rooms ($ORDER)"
    status=1
    continue
  fi
  for f in "$dir"*; do
    grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$f" 2>/dev/null | while IFS= read -r line; do
      target=$(printf '%s\n' "$line" | sed 's/.*include[[:space:]]*"\([^"]*\)".*/\1/')
      case "$target" in */*) ;; *) continue ;; esac
      to_room=${target%%/*}
      [ "$to_room" = "$room" ] && continue
      to=$(rank "$to_room")
      verdict=ok
      if [ "$to" -lt 0 ] || [ "$to" -gt "$from" ]; then verdict=AGAINST; fi
      printf '%-8s src/%s/%s:%s -> %s\n' "$verdict" "$room" "$(basename "$f")" "${line%%:*}" "$target"
    done
  done
done > "${TMPDIR:-/tmp}/tk_layers.$$"
crossing=$(wc -l < "${TMPDIR:-/tmp}/tk_layers.$$")
against=$(grep -c '^AGAINST' "${TMPDIR:-/tmp}/tk_layers.$$" || true)
if [ -n "$LIST" ]; then
  cat "${TMPDIR:-/tmp}/tk_layers.$$"
else
  grep '^AGAINST' "${TMPDIR:-/tmp}/tk_layers.$$" || true
fi
rm -f "${TMPDIR:-/tmp}/tk_layers.$$"
echo "$crossing includes cross rooms, $against against the order $ORDER"
[ "$against" -eq 0 ] && exit $status
exit 1
