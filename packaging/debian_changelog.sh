#!/bin/sh
# Writes the package's changelog in Debian's format from CHANGELOG.md: one entry for each
# released version ("## X.Y.Z — YYYY-MM-DD"), newest first, each paragraph and item of it
# as an item wrapped to 78 columns. What is not released yet stays out, as the package
# carries the version of the last release.
# Usage: debian_changelog.sh CHANGELOG.md "NAME <ADDRESS>" OUT
set -eu
LC_ALL=C
export LC_ALL
awk -v maintainer="$2" '
function flush() {
  if (text == "") return
  n = split(text, words, " ")
  line = "  *"
  for (i = 1; i <= n; i++) {
    if (length(line) + 1 + length(words[i]) > 78) { print line; line = "   " }
    line = line " " words[i]
  }
  print line
  text = ""
}
function close_entry() {
  flush()
  if (version != "") {
    cmd = "date -u -R -d " date
    cmd | getline stamp
    close(cmd)
    print ""
    print " -- " maintainer "  " stamp
  }
  version = ""
}
/^## / {
  close_entry()
  if ($2 ~ /^[0-9]+\.[0-9]+\.[0-9]+$/ && $4 ~ /^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$/) {
    if (entries++) print ""
    version = $2; date = $4
    print "tapkeizer (" version ") unstable; urgency=medium"
    print ""
  }
  next
}
version == "" { next }
/^[ \t]*$/ { flush(); next }
/^- / { flush(); sub(/^- /, ""); text = $0; next }
{ sub(/^[ \t]+/, ""); text = (text == "" ? $0 : text " " $0) }
END { close_entry() }
' "$1" >"$3"
