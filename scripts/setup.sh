#!/usr/bin/env bash
# Installs what one purpose needs on Debian 12, only the packages that are
# missing; run as root or with sudo.
#   setup.sh run     building the panel and running it, also without a display
#   setup.sh bench   that, and Google Benchmark
#   setup.sh test    that, and the test tools, the Windows cross compiler and Wine
set -euo pipefail

RUN=(
  cmake g++ make pkg-config
  qtbase5-dev qtbase5-dev-tools qt5-qmake
  xvfb xauth xkb-data x11-xkb-utils x11vnc
  fonts-liberation2 fonts-dejavu-core
)
BENCH=("${RUN[@]}" libbenchmark-dev)
# openssl and x11-utils: the run script's test speaks VNC authentication and
# asks the display who may connect; the end-to-end test takes another window
# (xmessage) from x11-utils
TEST=(
  "${BENCH[@]}"
  libgtest-dev
  xdotool imagemagick x11-utils openssl
  g++-mingw-w64-x86-64 mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 wine wine64
)

case "${1:-run}" in
run) packages=("${RUN[@]}") ;;
bench) packages=("${BENCH[@]}") ;;
test) packages=("${TEST[@]}") ;;
*)
  echo "usage: $0 [run|bench|test]" >&2
  exit 2
  ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ] && [ -z "${PTZPANEL_SETUP_LOCKED:-}" ]; then
  # apt serves one caller at a time and turns the others away: a second set-up
  # (another checkout's, say) waits here for the first, then installs what is
  # still missing.
  PTZPANEL_SETUP_LOCKED=1 exec flock /tmp/ptzpanel-setup.lock bash "$0" "${1:-run}"
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout=600 "${missing[@]}"
fi
