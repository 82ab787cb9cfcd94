#!/bin/sh
# Installs the Debian packages the game needs to build, run and test. Quiet and quick
# when everything is already there; uses sudo only when not run as root.
set -eu

# The fuzz targets need clang and its runtime (libFuzzer, the sanitizers) of the same
# version as Debian's default clang.
clang_version() {
  if command -v clang++ >/dev/null 2>&1; then
    clang++ -dumpversion | cut -d. -f1
    return
  fi
  v=$(apt-cache depends clang 2>/dev/null | sed -n 's/.*Depends: clang-\([0-9][0-9]*\).*/\1/p' | head -n 1)
  echo "${v:-14}"
}

PACKAGES="cmake make g++ pkg-config
libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
nlohmann-json3-dev libsimpleini-dev
libgtest-dev libgmock-dev libbenchmark-dev
clang libclang-rt-$(clang_version)-dev
fonts-league-spartan fonts-lato"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
