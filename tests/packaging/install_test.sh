#!/bin/sh
# An install as a packager makes it: into a scratch root by DESTDIR, then moved as a
# whole; and the Debian package unpacked into another. Each copy runs from where it
# stands, with a fresh data folder, to its first frames and a screenshot; the desktop
# entry and the metainfo pass their validators; nothing installed names the source tree.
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
  bin=$1/usr/bin/tapkeizer
  [ -x "$bin" ] || fail "no program at $bin"
  "$bin" --data-dir "$SCRATCH/data-$2" --window 640x360 --screenshot "$SCRATCH/$2.png" --frames 2 \
    || fail "$2: the installed program did not start"
  [ -s "$SCRATCH/$2.png" ] || fail "$2: no screenshot"
  [ -f "$SCRATCH/data-$2/data.ini" ] || fail "$2: no data.ini in the fresh data folder"
  if grep -rlF "$SRC" "$1" >/dev/null 2>&1; then
    grep -rlF "$SRC" "$1"
    fail "$2: installed files name the source tree"
  fi
  desktop-file-validate "$1/usr/share/applications/nl.tapkeizer.Tapkeizer.desktop" || fail "$2: desktop entry"
  appstreamcli validate --no-net "$1/usr/share/metainfo/nl.tapkeizer.Tapkeizer.metainfo.xml" >/dev/null \
    || fail "$2: metainfo"
  for f in usr/share/icons/hicolor/scalable/apps/nl.tapkeizer.Tapkeizer.svg \
           usr/share/icons/hicolor/128x128/apps/nl.tapkeizer.Tapkeizer.png \
           usr/share/icons/hicolor/256x256/apps/nl.tapkeizer.Tapkeizer.png \
           usr/share/icons/hicolor/512x512/apps/nl.tapkeizer.Tapkeizer.png \
           usr/share/man/man6/tapkeizer.6 usr/share/tapkeizer/assets/img/die1.svg \
           usr/share/doc/tapkeizer/LICENSE; do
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
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2-ttf-2.0-0' || fail "the package does not depend on SDL2_ttf"
dpkg-deb -f "$deb" Depends | grep -q 'fonts-lato' || fail "the package does not depend on the fonts"
dpkg-deb -x "$deb" "$SCRATCH/deb"
runs_from "$SCRATCH/deb" deb
echo "installed, moved and packaged: all run"
