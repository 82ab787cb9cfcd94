#!/bin/sh
# The program's options as a user meets them: --help on standard output with every
# option, --version, and each unknown or malformed option named on stderr with status 2.
# Usage: options_test.sh PROGRAM VERSION
set -u
BIN=$1
VERSION=$2
OUT=${TMPDIR:-/tmp}/tk_options.$$
status=0
fail() { echo "FAIL: $*"; status=1; }

"$BIN" --help >"$OUT.out" 2>"$OUT.err"
[ $? -eq 0 ] || fail "--help does not exit 0"
[ -s "$OUT.err" ] && fail "--help writes to stderr"
for option in --fullscreen --window --data-dir --seed --screen --assets --script --screenshot --frames \
              --quit-after --help --version; do
  grep -q -- "^  $option" "$OUT.out" || fail "--help does not explain $option"
done

[ "$("$BIN" --version)" = "tapkeizer $VERSION" ] || fail "--version does not print tapkeizer $VERSION"

# Each case: the arguments, then what stderr must name.
while IFS='|' read -r args named; do
  # shellcheck disable=SC2086
  "$BIN" $args >"$OUT.out" 2>"$OUT.err"
  code=$?
  [ $code -eq 2 ] || fail "'$args' exits $code, not 2"
  grep -qF -- "$named" "$OUT.err" || fail "'$args' does not name '$named': $(cat "$OUT.err")"
  [ -s "$OUT.out" ] && fail "'$args' writes to stdout"
done <<'CASES'
--bogus|--bogus
-x|-x
--seed|--seed: needs a value
--seed 12a|--seed 12a
--seed -3|--seed -3
--window 10x10|--window 10x10
--window 800x600x2|--window 800x600x2
--frames 5|--frames: needs --screenshot
--screenshot shot.png|--screenshot: needs --frames
--quit-after 0|--quit-after 0
CASES
rm -f "$OUT.out" "$OUT.err"
[ $status -eq 0 ] && echo "every option answers as it should"
exit $status
