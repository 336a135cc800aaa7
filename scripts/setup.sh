#!/usr/bin/env bash
# Installs what building, running and testing the panel needs on Debian 12.
# Only packages that are missing are installed; run as root or with sudo.
set -euo pipefail

PACKAGES=(
  cmake g++ make pkg-config
  qtbase5-dev qtbase5-dev-tools qt5-qmake
  libgtest-dev libbenchmark-dev
  xvfb xauth xkb-data x11-xkb-utils x11vnc xdotool imagemagick x11-utils
  fonts-liberation2 fonts-dejavu-core
  g++-mingw-w64-x86-64 mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 wine wine64
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
