#!/bin/sh
# The programs' command lines as a user meets them, the GNU way: -h/--help on standard
# output with every option and every screen, -V/--version, --opt=value, -- ending the
# options, and every unknown or malformed option (a number not whole, out of range or
# with anything after it; an unknown screen or language) named on stderr with status 2.
# The README and the man page list the same screens as the screen map; the man page
# names every stored file, the cache and the environment the program reads.
# Usage: options_test.sh PROGRAM SCRIPT_RUNNER SIMULATOR VERSION SOURCE_DIR MAN_PAGE.gz
set -u
BIN=$1
SCRIPT=$2
SIM=$3
VERSION=$4
SRC=$5
MAN=$6
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
export SDL_VIDEODRIVER=offscreen
status=0
fail() { echo "FAIL: $*"; status=1; }

screens=$("$SCRIPT" --screens)
[ -n "$screens" ] || fail "tapkeizer-script --screens lists no screens"

"$BIN" --help >"$OUT/help" 2>"$OUT/err"
[ $? -eq 0 ] || fail "--help does not exit 0"
[ -s "$OUT/err" ] && fail "--help writes to stderr"
for option in --fullscreen --window --data-dir --seed --screen --language --assets --script --screenshot \
              --frames --quit-after "-h, --help" "-V, --version"; do
  grep -q -- "^  $option" "$OUT/help" || fail "--help does not explain $option"
done
# Every screen of the map, in the help, the README's table and the man page.
readme=$(grep -- '^| `--screen NAME`' "$SRC/README.md")
man=$(zcat "$MAN" | sed -n '/^\.BI \\-\\-screen/,/^\.TP/p')
for screen in $screens; do
  tr -s ' \n' '  ' <"$OUT/help" | grep -q -- "[ :]$screen[,. ]" || fail "--help leaves out the screen $screen"
  echo "$readme" | grep -qF -- "\`$screen\`" || fail "the README's --screen leaves out $screen"
  echo "$man" | grep -q -- " $screen " || fail "the man page's --screen leaves out $screen"
done

printf 'frames 1\n' >"$OUT/one.script"
# Every file the game keeps in its data folder, its lock and the cache, in the man page's
# FILES, and the environment the program reads in its ENVIRONMENT.
files=$(sed -n 's/.*kStoredFiles\[\] = {\(.*\)};.*/\1/p' "$SRC/src/state/data_folder.h" | tr -d '" ' | tr ',' ' ')
files="$files $(sed -n 's/.*kLeaseFileName = "\(.*\)";.*/\1/p' "$SRC/src/state/saved_game_lease.h")"
files="$files $(sed -n 's/.*kFolderLockName = "\(.*\)";.*/\1/p' "$SRC/src/storage/folder_lock.h")"
[ "$(echo "$files" | wc -w)" -ge 5 ] || fail "the data folder's files not found in the source: $files"
manFiles=$(zcat "$MAN" | sed -n '/^\.SH FILES/,/^\.SH /p')
for f in $files "\$XDG_CACHE_HOME/tapkeizer"; do
  echo "$manFiles" | grep -qxF ".I $f" || fail "the man page's FILES leaves out $f"
done
manEnv=$(zcat "$MAN" | sed -n '/^\.SH ENVIRONMENT/,/^\.SH /p')
for v in XDG_DATA_HOME XDG_CACHE_HOME HOME SDL_VIDEODRIVER SDL_AUDIODRIVER; do
  echo "$manEnv" | grep -qxF ".B $v" || fail "the man page's ENVIRONMENT leaves out $v"
done

# Each case: the program, the exit status, the arguments, and what the output must hold
# (standard output for status 0, stderr otherwise; the other stream stays empty).
while IFS='|' read -r prog code args expect; do
  case "$prog" in ''|'#'*) continue ;; game) p=$BIN ;; script) p=$SCRIPT ;; sim) p=$SIM ;; esac
  # shellcheck disable=SC2086
  (cd "$OUT" && "$p" $args >"$OUT/out" 2>"$OUT/err")
  got=$?
  [ $got -eq "$code" ] || fail "$prog '$args' exits $got, not $code: $(cat "$OUT/err")"
  if [ "$code" -eq 0 ]; then shown=$OUT/out quiet=$OUT/err; else shown=$OUT/err quiet=$OUT/out; fi
  grep -qF -- "$expect" "$shown" || fail "$prog '$args' does not say '$expect': $(cat "$shown")"
  [ -s "$quiet" ] && fail "$prog '$args' writes to the wrong stream: $(cat "$quiet")"
done <<CASES
game|0|-h|Usage: tapkeizer [OPTION]...
game|0|--version|tapkeizer $VERSION
game|0|-V|tapkeizer $VERSION
game|0|--seed=14 --version|tapkeizer $VERSION
game|2|--bogus|--bogus: unknown option
game|2|-x|-x: unknown option
game|2|-hV|-hV: unknown option
game|2|--seed|--seed: needs a value
game|2|--seed 12a|--seed 12a: not a whole number
game|2|--seed=12a|--seed=12a: not a whole number
game|2|--seed -3|--seed -3: not a whole number
game|2|--seed=|--seed=: not a whole number
game|2|--seed 18446744073709551616|--seed 18446744073709551616: not a whole number
game|2|--seed 0x10|--seed 0x10
game|2|--window 10x10|--window 10x10
game|2|--window +1280x720|--window +1280x720
game|2|--window 1280x720junk|--window 1280x720junk
game|2|--window 800x600x2|--window 800x600x2
game|2|--window=1280|--window=1280
game|2|--frames 5|--frames: needs --screenshot
game|2|--screenshot shot.png|--screenshot: needs --frames
game|2|--screenshot shot.png --frames 1.5|--frames 1.5: not a whole number
game|2|--quit-after 0|--quit-after 0: not a whole number from 1
game|2|--quit-after 10000001|--quit-after 10000001
game|2|--screen nowhere|--screen nowhere: no such screen
game|2|--screen=nowhere|--screen=nowhere
game|2|--language fr|--language fr: not a language
game|2|--fullscreen=yes|--fullscreen=yes: takes no value
game|2|extra|extra: not an option
game|2|-- --help|--help: not an option
script|0|--help|Usage: tapkeizer-script
script|0|-h|--screens
script|0|--version|tapkeizer-script $VERSION
script|2|--seed 1e3 x.script|--seed 1e3: not a whole number
script|2|--bogus|--bogus: unknown option
script|2||no SCRIPT given
script|2|--screen nowhere one.script|no screen "nowhere"
sim|0|--help|Usage: tapkeizer-sim
sim|0|-V|tapkeizer-sim $VERSION
sim|2|--games 1e3 --players 4|--games 1e3: not a whole number
sim|2|--games 10 --players 7|--players 7: not a whole number from 2 to 6
sim|2|--games=10 --players=4 --language=fr|--language=fr: not a language
sim|2|--games 10|--games and --players are needed
CASES

# Values after an equals sign take effect, and --language is kept as the options screen
# keeps it.
for lang in nl:1 en:2 de:3; do
  dir=$OUT/data-${lang%%:*}
  "$BIN" --data-dir="$dir" --language="${lang%%:*}" --window=320x180 --screen=menu --screenshot="$OUT/shot.png" \
      --frames=1 >/dev/null 2>"$OUT/err" || fail "--language=${lang%%:*} does not start: $(cat "$OUT/err")"
  grep -q "^taal *= *${lang#*:}\$" "$dir/data.ini" || fail "--language ${lang%%:*} is not kept: $(cat "$dir/data.ini")"
done
[ -s "$OUT/shot.png" ] || fail "--screenshot=FILE made no picture"

[ $status -eq 0 ] && echo "every option answers as it should"
exit $status
