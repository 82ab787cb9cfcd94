#!/bin/sh
# An install as a packager makes it: into a scratch root by DESTDIR, then moved as a
# whole; and the Debian package unpacked into another. Each copy runs from where it
# stands, with a fresh data folder, to its first frames and a screenshot; the desktop
# entry and the metainfo pass their validators (every pedantic note counts); nothing
# installed names the source tree. The package starts with nothing but its Depends
# installed. The package passes lintian without an error or a
# warning, its Depends hold the package of every library the program links and of every
# font file it opens, and the art it falls back on is where the package puts it.
# Usage: install_test.sh SOURCE_DIR BUILD_DIR SCRATCH_DIR
set -eu
SRC=$1
BUILD=$2
SCRATCH=$3
if [ ! -x "$BUILD/frontends/desktop/tapkeizer" ]; then
  echo "no release build in $BUILD: make test builds it (make package-build)"
  exit 77
fi
rm -rf "$SCRATCH"
mkdir -p "$SCRATCH"
export SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0

fail() { echo "FAIL: $*"; exit 1; }

runs_from() {
  bin=$1/usr/games/tapkeizer
  [ -x "$bin" ] || fail "no program at $bin"
  "$bin" --data-dir "$SCRATCH/data-$2" --window 640x360 --screenshot "$SCRATCH/$2.png" --frames 2 \
    || fail "$2: the installed program did not start"
  [ -s "$SCRATCH/$2.png" ] || fail "$2: no screenshot"
  [ -f "$SCRATCH/data-$2/data.ini" ] || fail "$2: no data.ini in the fresh data folder"
  if grep -rlF "$SRC" "$1" >/dev/null 2>&1; then
    grep -rlF "$SRC" "$1"
    fail "$2: installed files name the source tree"
  fi
  desktop-file-validate "$1/usr/share/applications/nl.tapkeizer.tapkeizer.desktop" || fail "$2: desktop entry"
  notes=$(appstreamcli validate --pedantic --no-net "$1/usr/share/metainfo/nl.tapkeizer.tapkeizer.metainfo.xml" 2>&1) \
    || { echo "$notes"; fail "$2: metainfo"; }
  if echo "$notes" | grep -q '^[EWIP]:'; then echo "$notes"; fail "$2: the metainfo has notes"; fi
  for f in usr/share/icons/hicolor/scalable/apps/nl.tapkeizer.tapkeizer.svg \
           usr/share/icons/hicolor/128x128/apps/nl.tapkeizer.tapkeizer.png \
           usr/share/icons/hicolor/256x256/apps/nl.tapkeizer.tapkeizer.png \
           usr/share/icons/hicolor/512x512/apps/nl.tapkeizer.tapkeizer.png \
           usr/share/man/man6/tapkeizer.6.gz usr/share/tapkeizer/assets/img/die1.svg \
           usr/share/doc/tapkeizer/copyright usr/share/doc/tapkeizer/changelog.gz; do
    [ -s "$1/$f" ] || fail "$2: $f is missing"
  done
  if find "$1" -name '*.ttf' -o -name '*.otf' -o -name '*.woff2' | grep -q .; then fail "$2: font files installed"; fi
}

# An install by DESTDIR, then the whole root moved elsewhere: the art is found beside
# the program, not at the prefix it was built for.
DESTDIR="$SCRATCH/staged" cmake --install "$BUILD" --prefix /usr >/dev/null
mv "$SCRATCH/staged" "$SCRATCH/moved"
runs_from "$SCRATCH/moved" moved

# The Debian package, unpacked as dpkg would lay it out.
(cd "$SCRATCH" && cpack --config "$BUILD/CPackConfig.cmake" -B "$SCRATCH/package" >/dev/null) \
  || fail "cpack could not make the package"
deb=$(ls "$SCRATCH"/package/*.deb)
dpkg-deb -x "$deb" "$SCRATCH/deb"
runs_from "$SCRATCH/deb" deb

# The package names of Depends, one a line, without versions or alternatives' bars.
depends=$(dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | sed 's/(.*//; s/[[:space:]]//g' | grep . | sort -u)
in_depends() { echo "$depends" | grep -qx "$1"; }
# The package that installed a file on this machine (Debian keeps /lib in /usr/lib).
owner() {
  for path in "$1" "$(readlink -f "$1")" "$(echo "$1" | sed 's|^/usr/lib/|/lib/|')" "$(echo "$1" | sed 's|^/lib/|/usr/lib/|')"; do
    o=$(dpkg-query -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1) && [ -n "$o" ] && { echo "$o"; return 0; }
  done
  return 1
}

# Every library an ELF file in the package needs comes from a package in Depends, so the
# game starts on a system with nothing but those.
elves=$(find "$SCRATCH/deb" -type f -exec sh -c 'head -c 4 "$1" | grep -q "ELF"' _ {} \; -print)
[ -n "$elves" ] || fail "no program in the package"
for elf in $elves; do
  for lib in $(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(ldconfig -p | awk -v lib="$lib" '$1 == lib && /x86-64|64bit/ { print $NF; exit }')
    [ -n "$path" ] || path=$(ldconfig -p | awk -v lib="$lib" '$1 == lib { print $NF; exit }')
    [ -n "$path" ] || fail "$lib, needed by ${elf#"$SCRATCH/deb"}, is not installed here"
    pkg=$(owner "$path") || fail "no package holds $path ($lib)"
    pkg=${pkg%%:*}
    in_depends "$pkg" || fail "${elf#"$SCRATCH/deb"} needs $lib from $pkg, which Depends leaves out: $(dpkg-deb -f "$deb" Depends)"
  done
done

# The package on a system of nothing but its Depends: a root made of the unpacked
# package and the files of the packages it depends on, and theirs in turn, as this
# machine has them installed (hard links, no copies), without /proc, so the program
# also takes its art from the prefix it was built for. The game starts there and draws.
installed_as() {  # a package name, or a virtual one: the installed package that is it or provides it
  if dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; then echo "$1"; return 0; fi
  dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Provides}\n' 2>/dev/null |
    awk -v n="$1" '$1 == "ii" { for (i = 3; i <= NF; i++) { p = $i; sub(/,$/, "", p); if (p == n) { print $2; exit } } }'
}
dependencies() {  # of a Depends field: the first alternative installed, for each one
  echo "$1" | tr ',' '\n' | while read -r alternatives; do
    for a in $(echo "$alternatives" | tr '|' '\n' | sed 's/(.*//; s/\[.*//; s/:.*//; s/[[:space:]]//g'); do
      got=$(installed_as "$a") && [ -n "$got" ] && { echo "$got"; break; }
    done
  done
}
bare=$SCRATCH/bare
mkdir -p "$bare"
todo=$(dependencies "$(dpkg-deb -f "$deb" Depends), $(dpkg-deb -f "$deb" Pre-Depends)")
closure=""
while [ -n "$todo" ]; do
  next=""
  for p in $todo; do
    case " $closure " in *" $p "*) continue ;; esac
    closure="$closure $p"
    next="$next $(dependencies "$(dpkg-query -W -f='${Depends}, ${Pre-Depends}' "$p")")"
  done
  todo=$next
done
for link in bin lib lib64 sbin; do [ -L "/$link" ] && ln -s "$(readlink "/$link")" "$bare/$link"; done
# shellcheck disable=SC2086
dpkg-query -L $closure 2>/dev/null | sort -u | while IFS= read -r f; do
  { [ -e "$f" ] || [ -L "$f" ]; } && { [ -L "$f" ] || [ ! -d "$f" ]; } || continue
  dir=$(readlink -f "$(dirname "$f")")
  mkdir -p "$bare$dir"
  if [ -L "$f" ]; then cp -a "$f" "$bare$dir/"; else ln -f "$f" "$bare$dir/" 2>/dev/null || cp -a "$f" "$bare$dir/"; fi
done
dpkg-deb -x "$deb" "$bare"
mkdir -p "$bare/tmp"
if chroot "$bare" /usr/games/tapkeizer --version >/dev/null 2>&1 || [ "$(id -u)" -eq 0 ]; then
  HOME=/tmp chroot "$bare" /usr/games/tapkeizer --data-dir /tmp/data --window 640x360 --screenshot /tmp/bare.png \
      --frames 2 || fail "the game does not start with only its Depends ($(echo $closure | wc -w) packages) installed"
  [ -s "$bare/tmp/bare.png" ] || fail "no screenshot with only the Depends installed"
  echo "started with only its Depends: $(echo $closure | wc -w) packages"
else
  echo "(not run with only the Depends: making a root of them needs root)"
fi

# Every font file the game opens by name (the font table, assets/fonts.json) comes from a
# package in Depends.
fonts=$(grep -ho '"[A-Za-z0-9_-]*\.\(ttf\|otf\|ttc\)"' "$SRC"/assets/fonts.json | tr -d '"' | sort -u)
[ -n "$fonts" ] || fail "no font file names found in the source"
for font in $fonts; do
  path=$(fc-list --format '%{file}\n' | grep "/$font\$" | sort | head -n 1)
  [ -n "$path" ] || fail "the font $font is not installed here"
  pkg=$(owner "$path") || fail "no package holds $path"
  in_depends "$pkg" || fail "the game opens $font from $pkg, which Depends leaves out"
done

# Without /proc the program cannot see where it stands and takes the art from the prefix
# it was built for: the package must put it there.
fallback=$(strings "$SCRATCH/deb/usr/games/tapkeizer" | grep -m1 '^/.*/tapkeizer/assets$') \
  || fail "no art folder compiled into the program"
[ -d "$SCRATCH/deb$fallback/img" ] || fail "the program falls back on $fallback, which the package does not hold"

# Debian's hardening: relocations bound at start and fortified calls.
game=$SCRATCH/deb/usr/games/tapkeizer
readelf -d "$game" | grep -Eq '\((BIND_NOW|FLAGS)\).*(BIND_NOW|NOW)' || fail "the program is not linked with -z now"
readelf -lW "$game" | grep -q GNU_RELRO || fail "the program has no read-only relocations"
readelf --dyn-syms -W "$game" | grep -q '__[a-z_]*_chk' || fail "the program calls no fortified function"

# lintian: no error and no warning, and of its info tags only those of its English
# spelling list, which the game's own texts in three languages meet now and then (the
# developer overlay's "Room persistant: ", the German "Tage").
command -v lintian >/dev/null 2>&1 || fail "lintian is not installed (scripts/setup.sh test installs it)"
tags=$(lintian --display-info --pedantic --fail-on error,warning "$deb") || { echo "$tags"; fail "lintian finds errors or warnings in the package"; }
echo "$tags"
if echo "$tags" | grep '^[A-Z]:' | grep -qv ': spelling-error-in-binary '; then
  fail "lintian has new notes on the package"
fi
echo "installed, moved and packaged: all run"
