#!/bin/sh
# Installs the Debian packages the game needs to build, run and test. Quiet and quick
# when everything is already there; uses sudo only when not run as root.
set -eu

PACKAGES="cmake make g++ pkg-config
libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
nlohmann-json3-dev libsimpleini-dev
libgtest-dev libgmock-dev libbenchmark-dev
fonts-league-spartan fonts-lato
fonts-dejavu-core fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji"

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
