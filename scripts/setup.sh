#!/bin/sh
# Installs what the game needs to build, run and test: Debian packages (the desktop
# build, Emscripten for the browser build, Chromium for its tests) and the npm packages
# of the browser tests. Quiet and quick when everything is already there; uses sudo
# only when not run as root.
set -eu

ROOT=$(CDPATH= cd -- "$(dirname -- "$0")/.." && pwd)

PACKAGES="cmake make g++ pkg-config
libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
nlohmann-json3-dev libsimpleini-dev
libgtest-dev libgmock-dev libbenchmark-dev
fonts-league-spartan fonts-lato
emscripten node-acorn nodejs chromium librsvg2-bin"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
# npm comes with some builds of nodejs; Debian's own nodejs needs its npm package.
command -v npm >/dev/null 2>&1 || missing="$missing npm"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  # shellcheck disable=SC2086
  $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi

# The browser tests drive Debian's chromium through playwright-core; no browser is
# downloaded.
if [ ! -f "$ROOT/tests/web/node_modules/playwright-core/package.json" ]; then
  echo "Installing the browser tests' npm packages"
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --prefix "$ROOT/tests/web" --no-audit --no-fund --loglevel=error >/dev/null
fi
