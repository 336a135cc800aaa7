#!/usr/bin/env bash
# Cross-compiles the camera module, a console probe and the Windows resource
# script with mingw-w64 into the given directory (default: build-win), runs
# the probe under Wine and checks what it printed; and compiles (without
# linking) the panel's sources for Windows against the host's Qt headers.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$root/build-win}"
bash "$root/scripts/setup.sh" test

start=$SECONDS
cmake -S "$root/tests/win32" -B "$dir" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$dir" -j"$(nproc)"
bash "$root/tests/win32/check_probe.sh" "$dir/camera_probe.exe" "$dir/wineprefix" "$dir/probe"
echo "Windows build and Wine run: $((SECONDS - start)) s"
