#!/usr/bin/env bash
# Installs what building, running and testing need, from Debian's packages.
#   setup.sh                 what the build, the programs and the tests need
#   setup.sh --other-fonts   the Chinese and Latin fonts a Chinese Linux desktop usually carries
#                            besides, for the test run that checks the results don't change
# Safe to run again: it installs only what is missing. Needs root (or sudo).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/font-packages.sh"

packages=(
  cmake ninja-build ccache
  gcc libc6-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-tools
  wine wine64
  xvfb xauth
  xdotool x11-apps
  libgl1 libglx-mesa0 libgl1-mesa-dri
  googletest
  cups printer-driver-cups-pdf ghostscript hp2xx
  "${setup_font_packages[@]}"
)
if [ "${1:-}" = --other-fonts ]; then
  packages=("${other_font_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
