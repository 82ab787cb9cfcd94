#!/bin/sh
# Gives a build folder its own copy of Debian's Emscripten cache (system libraries and
# what the compiler generates into it while it builds), made once: two builds writing
# one cache at the same time can hand either of them a half-written file.
# Usage: scripts/web_cache.sh DIR; prints nothing when DIR is already there.
set -eu
dir=$1
[ -d "$dir" ] && exit 0
# Debian's cache, wherever this Emscripten keeps it when nothing else is asked for.
src=$(env -u EM_CACHE em-config CACHE 2>/dev/null || true)
[ -d "$src" ] || src=/usr/share/emscripten/cache
mkdir -p "$(dirname "$dir")"
# Copied beside its place and moved there whole, so a copy cut short is never used.
tmp="$dir.tmp-$$"
rm -rf "$tmp"
cp -a "$src" "$tmp"
mv -T "$tmp" "$dir" 2>/dev/null || rm -rf "$tmp"
