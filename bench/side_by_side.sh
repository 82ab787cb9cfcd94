#!/bin/sh
# The desktop program against its yardsticks, run side by side, as ratios:
#   start-up: the time from starting the program to its first frame on screen, as the
#   program reports that moment (--quit-after 1; its way out afterwards is not counted),
#   on the main menu and with the board first, against a bare SDL2 program that opens the
#   same window and presents once; the median of the pair-by-pair ratios of RUNS
#   alternating runs.
#   idle: the share of a core that the program uses from its 4th to its 10th second
#   (utime + stime in /proc/PID/stat), against a bare program that sleeps to each 30 Hz
#   tick; on a screen where nothing moves (the options), and on the main menu, where
#   the buddy moves.
# Under the video driver that SDL_VIDEODRIVER names (make bench runs it offscreen, and
# under X11 in xvfb-run when that is installed); the label names it in the rows.
#   bench/side_by_side.sh BUILD_DIR LABEL [RUNS]
set -eu
BUILD=$1
DRIVER_LABEL=$2
RUNS=${3:-7}
GAME=$BUILD/frontends/desktop/tapkeizer
REF=$BUILD/bench/tapkeizer_reference
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
HZ=$(getconf CLK_TCK)

now() { date +%s%N; }

# One start-up of a command, in nanoseconds: from starting it to the moment it reports
# its first frame on screen ("presented frame 1 at NS ns"), whatever it does after that.
first_frame() {
  t0=$(now)
  t1=$("$@" 2>/dev/null | awk '/^presented frame/ { print $5; exit }') || true
  [ -n "$t1" ] || { echo "no first frame reported by: $*" >&2; exit 1; }
  echo $((t1 - t0))
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

startup() {  # label window [game options]
  row="start-up $1 $2"
  window=$2
  shift 2
  [ $# -gt 0 ] && row="$row board"
  : >"$TMP/pairs"
  for i in $(seq 0 "$RUNS"); do
    rm -rf "$TMP/data"
    a=$(first_frame "$GAME" --data-dir "$TMP/data" --window "$window" --quit-after 1 "$@")
    b=$(first_frame "$REF" present --window "$window")
    [ "$i" -eq 0 ] && continue  # a warm-up pair: the files are in the cache after it
    echo "$a $b" >>"$TMP/pairs"
  done
  game=$(awk '{ print $1 / 1e6 }' "$TMP/pairs" | median)
  bare=$(awk '{ print $2 / 1e6 }' "$TMP/pairs" | median)
  ratio=$(awk '{ print $1 / $2 }' "$TMP/pairs" | median)
  printf '%-34s %8.0f ms %8.0f ms %7.2f\n' "$row" "$game" "$bare" "$ratio"
}

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Starts every command given (one a line on stdin), reads their CPU at 4 s and 10 s and
# prints each one's share of a core in per cent, in order.
idle_shares() {
  pids=""
  while IFS= read -r cmd; do
    # shellcheck disable=SC2086
    sh -c "exec $cmd" >/dev/null 2>&1 &
    pids="$pids $!"
  done
  sleep 4
  first=""
  for p in $pids; do first="$first $(ticks "$p")"; done
  sleep 6
  set -- $first
  for p in $pids; do
    t=$(ticks "$p")
    awk -v a="$1" -v b="$t" -v hz="$HZ" 'BEGIN { printf "%.2f\n", (b - a) / hz / 6 * 100 }'
    shift
    kill "$p" 2>/dev/null || true
  done
  wait 2>/dev/null || true
}

idle() {  # label
  rm -rf "$TMP/idle-opts" "$TMP/idle-menu"
  printf '%s\n' "$GAME --data-dir $TMP/idle-opts --screen game_settings" \
    "$GAME --data-dir $TMP/idle-menu" "$REF tick" | idle_shares >"$TMP/shares"
  set -- $(cat "$TMP/shares")
  for what in "options:$1" "main menu:$2"; do
    share=${what#*:}
    awk -v l="idle $label ${what%%:*}" -v a="$share" -v b="$3" \
      'BEGIN { r = b > 0 ? sprintf("%7.2f", a / b) : "      -"; printf "%-34s %9.2f %% %9.2f %% %s\n", l, a, b, r }'
  done
}

label=$DRIVER_LABEL
startup "$label" 1280x720
startup "$label" 1920x1080
startup "$label" 1920x1080 --screen bordspel
idle "$label"
