#!/usr/bin/env bash
# Installs what is missing, builds the panel and starts it against the
# simulated camera. Without a display it starts a private Xvfb with a VNC
# server that listens on loopback only.
#
# PTZPANEL_APP names an already built panel to start as it is, with no set-up
# and no build (the end-to-end tests use it). PTZPANEL_DISPLAY and
# PTZPANEL_VNC_PORT choose the private display's number and the VNC port.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ -n "${PTZPANEL_APP:-}" ]; then
  app="$PTZPANEL_APP"
else
  bash "$root/scripts/setup.sh"
  bash "$root/scripts/build.sh" "$root/build" -DPTZPANEL_BUILD_TESTS=OFF
  app="$root/build/src/ptzpanel"
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$app" "$@"
fi

display=":${PTZPANEL_DISPLAY:-77}"
port="${PTZPANEL_VNC_PORT:-5900}"
xvfb_pid="" vnc_pid="" app_pid=""
# However the script ends (the panel closed, Ctrl+C, or INT, TERM or HUP sent
# to the script itself), the panel and both servers end with it, the panel
# first so that it does not outlive its X server.
cleanup() {
  trap '' INT TERM HUP
  local pid
  for pid in "$app_pid" "$vnc_pid" "$xvfb_pid"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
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
# In the background, so that a signal's trap runs at once instead of after
# the panel has been closed.
DISPLAY="$display" "$app" "$@" &
app_pid=$!
status=0
wait "$app_pid" || status=$?
app_pid=""
exit "$status"
