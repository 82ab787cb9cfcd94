#!/bin/sh
# Installs what the game needs to build, run and test: Debian packages (the desktop
# build, clang and its runtime for the fuzz targets, Emscripten for the browser build,
# Chromium for its tests) and the npm packages of the browser tests. Quiet and quick
# when everything is already there; uses sudo only when not run as root.
set -eu

ROOT=$(CDPATH= cd -- "$(dirname -- "$0")/.." && pwd)

PACKAGES="cmake make g++ pkg-config
libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
nlohmann-json3-dev libsimpleini-dev
libgtest-dev libgmock-dev libbenchmark-dev
clang
fonts-league-spartan fonts-lato
fonts-dejavu-core fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji
emscripten node-acorn nodejs chromium librsvg2-bin
python3-fonttools python3-brotli"

# The fuzz targets also need clang's runtime (libFuzzer, the sanitizers) of the same
# version as the clang in use: known once clang is there, otherwise from the package
# lists, which are only sure to be there after an update.
clang_runtime() {
  if command -v clang++ >/dev/null 2>&1; then
    v=$(clang++ -dumpversion | cut -d. -f1)
  else
    v=$(apt-cache depends clang 2>/dev/null | sed -n 's/.*Depends: clang-\([0-9][0-9]*\).*/\1/p' | head -n 1)
  fi
  [ -n "$v" ] && echo "libclang-rt-$v-dev"
}

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

missing=""
for p in $PACKAGES $(clang_runtime || true); do
  installed "$p" || missing="$missing $p"
done
command -v clang++ >/dev/null 2>&1 || missing="$missing clang-runtime"
# npm comes with some builds of nodejs; Debian's own nodejs needs its npm package.
command -v npm >/dev/null 2>&1 || missing="$missing npm"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if [ -n "$missing" ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  # Looked at again now that the package lists are fresh: clang's runtime by its version.
  missing=""
  for p in $PACKAGES; do
    installed "$p" || missing="$missing $p"
  done
  runtime=$(clang_runtime || true)
  [ -n "$runtime" ] && ! installed "$runtime" && missing="$missing $runtime"
  command -v npm >/dev/null 2>&1 || missing="$missing npm"
  if [ -n "$missing" ]; then
    echo "Installing:$missing"
    # shellcheck disable=SC2086
    $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
  fi
fi

# The browser tests drive Debian's chromium through playwright-core; no browser is
# downloaded.
if [ ! -f "$ROOT/tests/web/node_modules/playwright-core/package.json" ]; then
  echo "Installing the browser tests' npm packages"
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --prefix "$ROOT/tests/web" --no-audit --no-fund --loglevel=error >/dev/null
fi
