#!/bin/sh
# The desktop program against its yardsticks, run side by side, as ratios:
#   start-up: the time from starting the program to its first frame on screen, as the
#   program reports that moment (--quit-after 1; its way out afterwards is not counted),
#   on the main menu and with the board first, against a bare SDL2 program that opens the
#   same window and presents once; the median of the pair-by-pair ratios of RUNS
#   alternating runs; with the art cache emptied before each run (cold) and kept from the
#   run before (warm).
#   idle: the share of a core that the program uses from its 4th to its 10th second
#   (utime + stime in /proc/PID/stat), against a bare program that sleeps to each 30 Hz
#   tick; on a screen where nothing moves (the options), and on the main menu at
#   1920 x 1080, where the buddy moves, against a bare program that clears and presents
#   the same window at each tick;
#   memory: the resident set of the main menu at 1920 x 1080 at its 10th second, against
#   the bare program's window of that size;
#   allocations: every malloc, calloc and realloc of the whole process (a counting
#   library put in front of the C library), on the main menu at 1920 x 1080 from its 8th
#   second to its 18th (the buddy's lines and winks still seen for the first time) and
#   from its 38th to its 58th (the counts read at each moment), per frame drawn
#   meanwhile, against the bare program redrawing the same window; the ratio column is
#   the difference, the allocations per frame over the bare redraw;
#   the worst frame: the longest a frame took to make (from the wake for it to its
#   picture on screen, as the program reports it) from the 90th logic frame on, as a
#   card opens on the board (bench/open_card.script) and as the main menu opens walk
#   the line (bench/open_minigame.script), with the art cache kept from the runs
#   before (warm) and emptied (cold), against two frame times (66.7 ms).
# The art cache is a folder of the run's own, never the user's.
# Under the video driver that SDL_VIDEODRIVER names (make bench runs it offscreen, and
# under X11 in xvfb-run when that is installed); the label names it in the rows.
#   bench/side_by_side.sh BUILD_DIR LABEL [RUNS]
set -eu
BUILD=$1
DRIVER_LABEL=$2
RUNS=${3:-7}
GAME=$BUILD/frontends/desktop/tapkeizer
REF=${REF:-$BUILD/bench/tapkeizer_reference}  # REF=...: a yardstick built elsewhere
COUNTER=${COUNTER:-$BUILD/bench/libtapkeizer_alloc_count.so}
SCRIPTS=$(CDPATH= cd -- "$(dirname -- "$0")" && pwd)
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

startup() {  # label window cold|warm [game options]
  row="start-up $1 $2 $3"
  window=$2
  cache=$3
  shift 3
  [ $# -gt 0 ] && row="$row board"
  : >"$TMP/pairs"
  rm -rf "$TMP/cache"
  for i in $(seq 0 "$RUNS"); do
    rm -rf "$TMP/data"
    [ "$cache" = cold ] && rm -rf "$TMP/cache"
    a=$(first_frame env XDG_CACHE_HOME="$TMP/cache" "$GAME" --data-dir "$TMP/data" --window "$window" --quit-after 1 "$@")
    b=$(first_frame "$REF" present --window "$window")
    [ "$i" -eq 0 ] && continue  # a warm-up pair: the files are in the cache after it
    echo "$a $b" >>"$TMP/pairs"
  done
  game=$(awk '{ print $1 / 1e6 }' "$TMP/pairs" | median)
  bare=$(awk '{ print $2 / 1e6 }' "$TMP/pairs" | median)
  ratio=$(awk '{ print $1 / $2 }' "$TMP/pairs" | median)
  printf '%-40s %8.0f ms %8.0f ms %7.2f\n' "$row" "$game" "$bare" "$ratio"
}

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Starts every command given (one a line on stdin), reads their CPU at 4 s and 10 s and
# prints each one's share of a core in per cent and its resident set in kB at 10 s, in
# order.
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
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$p/status")
    awk -v a="$1" -v b="$t" -v hz="$HZ" -v rss="$rss" 'BEGIN { printf "%.2f %d\n", (b - a) / hz / 6 * 100, rss }'
    shift
    kill "$p" 2>/dev/null || true
  done
  wait 2>/dev/null || true
}

idle() {  # label
  rm -rf "$TMP/idle-opts" "$TMP/idle-menu"
  printf '%s\n' "env XDG_CACHE_HOME=$TMP/cache $GAME --data-dir $TMP/idle-opts --screen game_settings" \
    "env XDG_CACHE_HOME=$TMP/cache $GAME --data-dir $TMP/idle-menu --window 1920x1080" "$REF tick" \
    "$REF redraw --window 1920x1080" "$REF tick --window 1920x1080" | idle_shares >"$TMP/shares"
  set -- $(cat "$TMP/shares")
  # options share, rss; menu share, rss; tick; redraw; tick at 1080p
  awk -v l="idle $label options" -v a="$1" -v b="$5" \
    'BEGIN { r = b > 0 ? sprintf("%7.2f", a / b) : "      -"; printf "%-40s %9.2f %% %9.2f %% %s\n", l, a, b, r }'
  awk -v l="idle $label main menu 1080p" -v a="$3" -v b="$7" \
    'BEGIN { r = b > 0 ? sprintf("%7.2f", a / b) : "      -"; printf "%-40s %9.2f %% %9.2f %% %s\n", l, a, b, r }'
  awk -v l="memory $label main menu 1080p" -v a="$4" -v b="${10}" \
    'BEGIN { printf "%-40s %8.0f MB %8.0f MB %7.2f\n", l, a / 1024, b / 1024, a / b }'
}

# Allocations per frame drawn between two readings of the counts (the FROM-th and the
# one after), of a command that reports each frame it puts on screen ("presented frame K
# at NS ns").
per_frame() {  # counts output from
  awk -v counts="$1" -v k="$3" 'BEGIN { n = 0; while ((getline line < counts) > 0) { split(line, f, " ");
         t[++n] = f[2]; c[n] = f[4] + f[6] + f[8] } }
       /^presented frame/ { if ($5 > t[k] && $5 <= t[k + 1]) frames++ }
       END { if (n < k + 1 || frames == 0) print ""; else printf "%.3f", (c[k + 1] - c[k]) / frames }' "$2"
}

allocs() {  # label
  if [ ! -f "$COUNTER" ]; then echo "(no allocation figures: $COUNTER is not built)"; return; fi
  rm -rf "$TMP/alloc-data" "$TMP/game.counts" "$TMP/ref.counts"
  env LD_PRELOAD="$COUNTER" TK_ALLOC_COUNT_FILE="$TMP/game.counts" XDG_CACHE_HOME="$TMP/cache" "$GAME" \
    --data-dir "$TMP/alloc-data" --window 1920x1080 --seed 5 --quit-after 10000000 >"$TMP/game.out" 2>/dev/null &
  g=$!
  env LD_PRELOAD="$COUNTER" TK_ALLOC_COUNT_FILE="$TMP/ref.counts" "$REF" redraw --window 1920x1080 \
    --quit-after 10000000 >"$TMP/ref.out" 2>/dev/null &
  r=$!
  for wait in 8 10 20 20; do
    sleep $wait
    kill -USR1 $g $r
  done
  sleep 1
  kill $g $r 2>/dev/null || true
  wait $g $r 2>/dev/null || true
  for k in 1 3; do
    a=$(per_frame "$TMP/game.counts" "$TMP/game.out" $k)
    b=$(per_frame "$TMP/ref.counts" "$TMP/ref.out" $k)
    window=$([ $k = 1 ] && echo "8-18 s" || echo "38-58 s")
    awk -v l="allocations $1 a frame, menu $window" -v a="$a" -v b="$b" \
      'BEGIN { if (a == "" || b == "") { printf "%-40s (no counts)\n", l; exit }
               printf "%-40s %11.3f %11.3f %+7.3f\n", l, a, b, a - b }'
  done
}

# The longest a frame took to make from the 90th logic frame on.
worst_frame() {  # label cache script [game options]
  row="worst frame $1 $2, $(basename "$3" .script | tr _ ' ')"
  script=$3
  [ "$2" = cold ] && rm -rf "$TMP/cache"
  shift 3
  rm -rf "$TMP/open-data"
  env XDG_CACHE_HOME="$TMP/cache" timeout -s TERM 9 "$GAME" --data-dir "$TMP/open-data" --window 1920x1080 \
    --seed 1 --quit-after 10000000 --script "$script" "$@" >"$TMP/open.out" 2>/dev/null || true
  awk -v l="$row" '/ made in / { seen = 1; if ($9 > 90 && $5 / 1000 > w) w = $5 / 1000 }
       END { if (!seen) printf "%-40s (the program does not report its frames)\n", l
             else printf "%-40s %8.1f ms %8.1f ms %7.2f\n", l, w, 66.7, w / 66.7 }' "$TMP/open.out"
}

label=$DRIVER_LABEL
startup "$label" 1280x720 cold
startup "$label" 1920x1080 cold
startup "$label" 1920x1080 warm
startup "$label" 1920x1080 warm --screen bordspel
idle "$label"
allocs "$label"
worst_frame "$label" warm "$SCRIPTS/open_card.script" --screen bordspel
worst_frame "$label" warm "$SCRIPTS/open_minigame.script"
worst_frame "$label" cold "$SCRIPTS/open_card.script" --screen bordspel
worst_frame "$label" cold "$SCRIPTS/open_minigame.script"
