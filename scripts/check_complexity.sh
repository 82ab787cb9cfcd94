#!/bin/sh
# No function of src/ above a cognitive complexity of 40, as clang-tidy's
# readability-function-cognitive-complexity counts it (each branch and loop, more for
# each level it is nested in): past that a function is hard to follow and harder to
# change, and is better split into the steps it takes.
# Usage: check_complexity.sh BUILD_DIR [FILE...]
#   BUILD_DIR holds compile_commands.json; the files are every .cpp under src/ unless given.
set -eu
LIMIT=40
BUILD=$1
shift
ROOT=$(CDPATH= cd -- "$(dirname -- "$0")/.." && pwd)
if ! command -v clang-tidy >/dev/null 2>&1; then
  echo "clang-tidy is not installed (scripts/setup.sh test installs it)"
  exit 1
fi
JOBS=$(nproc 2>/dev/null || echo 2)
OUT=${TMPDIR:-/tmp}/tk_complexity.$$
FILES=$OUT.files
if [ $# -gt 0 ]; then printf '%s\n' "$@"; else find "$ROOT/src" -name '*.cpp' | sort; fi > "$FILES"
xargs -d '\n' -P "$JOBS" -n 8 clang-tidy -p "$BUILD" --quiet \
  --checks='-*,readability-function-cognitive-complexity' \
  --config="{CheckOptions: [{key: readability-function-cognitive-complexity.Threshold, value: $LIMIT}]}" \
  < "$FILES" > "$OUT" 2>/dev/null || true
# A file clang-tidy could not read is a failure too: nothing of it was counted.
grep -E ': (warning|error):' "$OUT" | sed -E "s|^$ROOT/||; s|: warning: function '([^']*)' has cognitive complexity of ([0-9]+).*|: \1 \2|" || true
found=$(grep -cE ': (warning|error):' "$OUT" || true)
files=$(wc -l < "$FILES")
rm -f "$OUT" "$FILES"
echo "$files files, $found functions above a cognitive complexity of $LIMIT or files not read"
[ "$found" -eq 0 ]
