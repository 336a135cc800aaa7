#!/usr/bin/env bash
# Installs what is missing, builds the panel and starts it against the
# simulated camera. Without a display it starts a private Xvfb with a VNC
# server that listens on loopback only.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build" -DPTZPANEL_BUILD_TESTS=OFF
app="$root/build/src/ptzpanel"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$app" "$@"
fi

display=":${PTZPANEL_DISPLAY:-77}"
port="${PTZPANEL_VNC_PORT:-5900}"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
vnc_pid=""
cleanup() {
  [ -n "$vnc_pid" ] && kill "$vnc_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done

x11vnc -display "$display" -localhost -rfbport "$port" -forever -shared -quiet -nopw \
  >/dev/null 2>&1 &
vnc_pid=$!

cat <<MSG
No display found: the panel runs on a private X server ($display).
A VNC server for it listens on 127.0.0.1:$port only. From your own machine:
  ssh -L $port:127.0.0.1:$port <this host>
  then point a VNC viewer at localhost:$port
Close the panel with its close button (or Ctrl+C here) to stop.
MSG
DISPLAY="$display" "$app" "$@"
