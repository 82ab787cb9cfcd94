#!/bin/sh
# Installs what the game needs, by profile:
#   run   building and playing the desktop program (make run, make package)
#   web   the browser build's tools (make web)
#   test  everything: both of those, the test libraries, clang and its runtime for the
#         fuzz targets, clang-tidy for the functions' complexity, Chromium for the
#         browser tests, the validators of the desktop entry and the metainfo, and the
#         browser tests' npm packages (make test)
#   bench everything the tests need, and an X server without a screen (Xvfb) for the
#         desktop's figures under X11 (make bench)
# Quiet and quick when everything is already there; names every package it fetches and
# sets up, and how many apt installs in all; uses sudo only when not run as root, and
# where sudo cannot run names the packages to install and stops. Needs nothing but sh
# and apt: on a bare Debian it brings make first (every profile holds it).
# Usage: setup.sh [run|web|test|bench]   (test unless given)
set -eu

ROOT=$(CDPATH= cd -- "$(dirname -- "$0")/.." && pwd)
PROFILE=${1:-test}

RUN_PACKAGES="cmake make g++ pkg-config
libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
libfribidi-dev libharfbuzz-dev libfontconfig-dev
nlohmann-json3-dev libsimpleini-dev zlib1g-dev libzstd-dev librsvg2-bin libqrencode-dev
fonts-league-spartan fonts-lato
fonts-dejavu-core fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji"
WEB_PACKAGES="cmake make emscripten node-acorn nodejs librsvg2-bin fonts-league-spartan fonts-lato
python3-fonttools python3-brotli"
TEST_ONLY_PACKAGES="libgtest-dev libgmock-dev libbenchmark-dev clang clang-tidy chromium
desktop-file-utils appstream lintian zbar-tools"
BENCH_ONLY_PACKAGES="xvfb xauth"

case "$PROFILE" in
  run) PACKAGES=$RUN_PACKAGES ;;
  web) PACKAGES=$WEB_PACKAGES ;;
  test) PACKAGES="$RUN_PACKAGES $WEB_PACKAGES $TEST_ONLY_PACKAGES" ;;
  bench) PACKAGES="$RUN_PACKAGES $WEB_PACKAGES $TEST_ONLY_PACKAGES $BENCH_ONLY_PACKAGES" ;;
  *) echo "setup.sh: unknown profile '$PROFILE' (run, web, test or bench)" >&2; exit 2 ;;
esac

# The profiles that hold everything the tests need.
for_tests() { [ "$PROFILE" = test ] || [ "$PROFILE" = bench ]; }

# The fuzz targets also need clang's runtime (libFuzzer, the sanitizers) of the same
# version as the clang in use: known once clang is there, otherwise from the package
# lists, which are only sure to be there after an update.
clang_runtime() {
  for_tests || return 0
  if command -v clang++ >/dev/null 2>&1; then
    v=$(clang++ -dumpversion | cut -d. -f1)
  else
    v=$(apt-cache depends clang 2>/dev/null | sed -n 's/.*Depends: clang-\([0-9][0-9]*\).*/\1/p' | head -n 1)
  fi
  [ -n "$v" ] && echo "libclang-rt-$v-dev"
}

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# npm comes with some builds of nodejs; Debian's own nodejs needs its npm package.
needs_npm() { [ "$PROFILE" != run ] && ! command -v npm >/dev/null 2>&1; }

missing_packages() {
  out=""
  for p in $(echo "$PACKAGES" | tr ' ' '\n' | sort -u) $(clang_runtime || true); do
    installed "$p" || out="$out $p"
  done
  needs_npm && out="$out npm"
  echo "$out"
}

missing=$(missing_packages)
if for_tests && ! command -v clang++ >/dev/null 2>&1; then
  missing="$missing clang-runtime"
fi

# Without root, sudo installs, if it can; where it cannot (not there, or it would ask for
# a password with no terminal to type it in) the packages are named and the set-up stops.
SUDO=""
if [ -n "$missing" ] && [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || [ -t 0 ]; }; then
    SUDO="sudo"
  else
    names=$(echo "$missing" | sed 's/ clang-runtime//')
    echo "Tapkeizer needs these Debian packages, and installing them needs root:" >&2
    echo "   $names" >&2
    echo "Install them as root (apt-get install --no-install-recommends$names), then run this again." >&2
    exit 1
  fi
fi

if [ -n "$missing" ]; then
  export DEBIAN_FRONTEND=noninteractive
  echo "Reading the package lists"
  $SUDO apt-get update -qq
  # Looked at again now that the package lists are fresh: clang's runtime by its version.
  missing=$(missing_packages)
  if [ -n "$missing" ]; then
    # What apt will really install: the packages asked for and all they need.
    # shellcheck disable=SC2086
    total=$(apt-get install -s --no-install-recommends $missing 2>/dev/null | grep -c '^Inst ' || true)
    echo "Installing $(echo "$missing" | wc -w) packages for '$PROFILE' ($total with what they need):$missing"
    [ -n "$SUDO" ] && echo "(through sudo, which may ask for your password)"
    # One line for each package fetched and set up, by name, so a long install shows it
    # is moving.
    status_file=$(mktemp)
    {
      # shellcheck disable=SC2086
      $SUDO apt-get install -y -q --no-install-recommends $missing 2>&1
      echo $? >"$status_file"
    } | while IFS= read -r line; do
      case "$line" in
        # Get:N SOURCE SUITE [ARCH] PACKAGE ARCH VERSION [SIZE]: the package is the field
        # before its version, which comes before the size in brackets.
        "Get:"*) echo "$line" | awk '{ for (i = NF; i > 2; i--) if ($i ~ /^\[/) { print "  fetching " $(i - 3) " " $(i - 1); exit } }' ;;
        "Setting up "*) echo "  set up $(echo "$line" | awk '{print $3}')" ;;
        E:*) echo "$line" ;;
      esac
    done
    status=$(cat "$status_file")
    rm -f "$status_file"
    [ "$status" -eq 0 ] || { echo "apt-get could not install the packages (status $status)" >&2; exit 1; }
    echo "Set up $total packages"
  fi
fi

# The page draws the QR code of a shared link with the qrcode-generator package; the
# tests lint its script with ESLint (both from frontends/web/package-lock.json).
if [ "$PROFILE" != run ] && { [ ! -f "$ROOT/frontends/web/node_modules/qrcode-generator/package.json" ] ||
                              [ ! -f "$ROOT/frontends/web/node_modules/eslint/package.json" ]; }; then
  echo "Installing the page's npm packages (qrcode-generator, and ESLint for the tests)"
  npm ci --prefix "$ROOT/frontends/web" --no-audit --no-fund --loglevel=error >/dev/null
fi

# The browser tests drive Debian's chromium through playwright-core; no browser is
# downloaded.
if for_tests && [ ! -f "$ROOT/tests/web/node_modules/playwright-core/package.json" ]; then
  echo "Installing the browser tests' npm packages"
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --prefix "$ROOT/tests/web" --no-audit --no-fund --loglevel=error >/dev/null
fi
