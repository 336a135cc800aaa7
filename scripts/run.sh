#!/usr/bin/env bash
# Installs what is missing, builds the panel and starts it against the
# simulated camera. Without a display it starts a private X server and a VNC
# server for it, both open to this user only, and prints how to reach them.
#
# PTZPANEL_APP names an already built panel to start as it is, with no set-up
# and no build (the end-to-end tests use it). PTZPANEL_DISPLAY and
# PTZPANEL_VNC_PORT force the private display's number and the VNC port;
# otherwise each run takes free ones.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

headless=1
[ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] || headless=""

# A forced display or port that cannot be used is refused before anything is
# installed, built or started.
vnc_port=""
if [ -n "$headless" ]; then
  if [ -n "${PTZPANEL_DISPLAY:-}" ] && ! [[ $PTZPANEL_DISPLAY =~ ^[0-9]{1,5}$ ]]; then
    echo "PTZPANEL_DISPLAY must be a number, not '$PTZPANEL_DISPLAY'" >&2
    exit 2
  fi
  if [ -n "${PTZPANEL_VNC_PORT:-}" ]; then
    # 10#: a leading zero is not octal here
    if ! [[ $PTZPANEL_VNC_PORT =~ ^[0-9]{1,5}$ ]] ||
      ((10#$PTZPANEL_VNC_PORT < 1 || 10#$PTZPANEL_VNC_PORT > 65535)); then
      echo "PTZPANEL_VNC_PORT must be a port number from 1 to 65535, not '$PTZPANEL_VNC_PORT'" >&2
      exit 2
    fi
    vnc_port=$((10#$PTZPANEL_VNC_PORT))
  fi
fi

if [ -n "${PTZPANEL_APP:-}" ]; then
  app="$PTZPANEL_APP"
else
  bash "$root/scripts/setup.sh" run
  bash "$root/scripts/build.sh" "$root/build" -DPTZPANEL_BUILD_TESTS=OFF
  app="$root/build/src/ptzpanel"
fi

[ -n "$headless" ] || exec "$app" "$@"

# A trap only notes the signal; the main line acts on it. So no signal can
# fall between starting a process and recording its id, and the panel is
# always stopped before the servers it runs on.
caught=""
trap 'caught=129' HUP
trap 'caught=130' INT
trap 'caught=143' TERM

xvfb_pid="" vnc_pid="" app_pid="" keep_logs=""

# Whether PID is still a live child of this script: a process that has ended
# (a zombie) or a number reused by someone else is never signalled. Only
# builtins here, so that a signal to the whole group cannot make it lie.
ours() {
  local stat
  IFS= read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  stat=${stat##*) }
  set -- $stat
  [ "$1" != Z ] && [ "$2" = $$ ]
}

# stop PID SECONDS: TERM, a grace period to close, then KILL; and reap it.
stop() {
  local pid="$1" tenths=$(($2 * 10))
  [ -n "$pid" ] || return 0
  if ours "$pid"; then
    kill -TERM "$pid" 2>/dev/null || true
    while ours "$pid" && [ "$tenths" -gt 0 ]; do
      sleep 0.1 || true
      tenths=$((tenths - 1))
    done
    ours "$pid" && kill -KILL "$pid" 2>/dev/null
  fi
  wait "$pid" 2>/dev/null || true
}

# However the script ends, the panel closes first, while its display is still
# there, then the VNC server, then the X server.
cleanup() {
  trap '' INT TERM HUP
  stop "$app_pid" 10
  stop "$vnc_pid" 5
  stop "$xvfb_pid" 5
  if [ -n "$keep_logs" ]; then
    local file
    for file in "$private"/*; do
      [[ $file == *.log ]] || rm -f "$file"
    done
  else
    rm -rf "$private"
  fi
}
# Cookies, password and the servers' output live in a directory that only
# this user can open (mktemp makes it so).
private="$(mktemp -d "${TMPDIR:-/tmp}/ptzpanel.XXXXXX")"
trap cleanup EXIT

# fail WHAT LOG [WHAT-WENT-WRONG]: the server did not come up as it must; its
# own words say why.
fail() {
  keep_logs=1
  {
    echo "The $1 ${3:-did not start$late}; its output (kept in $2):"
    sed 's/^/  /' "$2"
  } >&2
  exit 1
}

# await_line FILE PID: waits until FILE holds a whole line, the server's word
# that it is ready, and puts it in $ready. Fails if the server ends first or
# is not ready within a minute (then $late says so); exits at once on a
# caught signal. It runs in this shell, not in a subshell, which would not
# see the traps.
ready="" late=""
await_line() {
  local tenths=600
  until IFS= read -r ready <"$1"; do
    [ -z "$caught" ] || exit "$caught"
    ours "$2" || return 1
    if [ "$tenths" -eq 0 ]; then
      late=" within a minute"
      return 1
    fi
    tenths=$((tenths - 1))
    sleep 0.1 || true
  done
}

# Listening TCP sockets, from /proc/net, which writes an address in hex as
# 32-bit words in the host's byte order (127.0.0.1 is 0100007F on a
# little-endian machine).
little_endian=$(printf '\001\000\000\000' | od -An -tu4 | tr -d ' ')
# (a kernel without IPv6 has no tcp6 table)
tcp_tables=(/proc/net/tcp)
[ ! -e /proc/net/tcp6 ] || tcp_tables+=(/proc/net/tcp6)
#
# loopback_listeners PORT: those on PORT that keep others from 127.0.0.1:PORT
# (127.0.0.1 itself, or any address of IPv4 or of both).
loopback_listeners() {
  awk -v port="$(printf '%04X' "$1")" '
    FNR > 1 && $4 == "0A" {
      split($2, local, ":")
      if (local[2] == port && local[1] ~ /^(0100007F|7F000001|0+|0+FFFF00000100007F|0+0000FFFF7F000001)$/)
        print $2
    }' "${tcp_tables[@]}"
}
# listening_sockets_of PID: those that process PID holds, as 127.0.0.1:5900
# or [0:0:0:0:0:0:0:1]:5900, sorted, on one line.
listening_sockets_of() {
  local fd link inodes=" "
  for fd in "/proc/$1/fd/"*; do
    link=$(readlink "$fd" 2>/dev/null) || continue
    [[ $link != socket:\[*\] ]] || inodes+="${link//[^0-9]/} "
  done
  awk -v inodes="$inodes" -v le="$little_endian" '
    function number(hex,   i, n) {
      n = 0
      for (i = 1; i <= length(hex); i++) n = n * 16 + index("0123456789ABCDEF", substr(hex, i, 1)) - 1
      return n
    }
    FNR > 1 && $4 == "0A" && index(inodes, " " $10 " ") {
      split($2, local, ":")
      bytes = ""
      for (w = 1; w <= length(local[1]); w += 8)
        for (b = 0; b < 4; b++)
          bytes = bytes substr(local[1], w + 2 * (le == 1 ? 3 - b : b), 2)
      address = ""
      if (length(bytes) == 8) {
        for (b = 1; b <= 8; b += 2) address = address (b > 1 ? "." : "") number(substr(bytes, b, 2))
      } else {
        for (b = 1; b <= 32; b += 4) address = address (b > 1 ? ":" : "") sprintf("%x", number(substr(bytes, b, 4)))
        address = "[" address "]"
      }
      print address ":" number(local[2])
    }' "${tcp_tables[@]}" | sort | paste -sd ' ' -
}

# The servers run in sessions of their own: Ctrl+C and a hang-up of the
# terminal reach this script only, which then stops everything in order.
#
# The X server admits only clients that hold a fresh cookie. The server reads
# every cookie of its file whatever display it is filed under, so it can be
# written before the server has picked its display; the clients' file gets
# the right display afterwards. Cookies and the VNC password travel through
# pipes and private files only, never through a command line.
cookie="$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')"
: >"$private/server.xauth"
: >"$private/client.xauth"
printf 'add :0 . %s\n' "$cookie" | xauth -q -f "$private/server.xauth" source -
: >"$private/display"
display_arg=()
[ -z "${PTZPANEL_DISPLAY:-}" ] || display_arg=(":$PTZPANEL_DISPLAY")
# -noreset: a server that resets whenever its last client leaves turns away
# a client that connects meanwhile; this one stays as it is while the VNC
# server and the panel come and go.
setsid Xvfb "${display_arg[@]}" -displayfd 3 -noreset -auth "$private/server.xauth" \
  -screen 0 1024x768x24 -nolisten tcp 3>"$private/display" </dev/null >"$private/xvfb.log" 2>&1 &
xvfb_pid=$!
await_line "$private/display" "$xvfb_pid" || fail "X server (Xvfb)" "$private/xvfb.log"
export DISPLAY=":$ready" XAUTHORITY="$private/client.xauth"
printf 'add %s . %s\n' "$DISPLAY" "$cookie" | xauth -q -f "$XAUTHORITY" source -

# A password of 8 letters and digits (all that VNC's own scheme uses), drawn
# without bias; x11vnc deletes the file once it has read it.
alphabet=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789
password=""
while [ ${#password} -lt 8 ]; do
  for byte in $(od -An -tu1 -N16 /dev/urandom); do
    if [ "$byte" -lt 248 ] && [ ${#password} -lt 8 ]; then
      password+=${alphabet:byte%62:1}
    fi
  done
done
printf '%s\n' "$password" >"$private/vnc.pass"
port_arg=()
[ -z "$vnc_port" ] || port_arg=(-rfbport "$vnc_port")
: >"$private/vnc.port"
# -noipv6: without it, x11vnc also listens on [::1], and goes on with that
# alone when 127.0.0.1:PORT is taken.
setsid x11vnc -display "$DISPLAY" -auth "$XAUTHORITY" -localhost -noipv6 "${port_arg[@]}" \
  -passwdfile "rm:$private/vnc.pass" -forever -shared -quiet -flag "$private/vnc.port" \
  </dev/null >"$private/x11vnc.log" 2>&1 &
vnc_pid=$!
if ! await_line "$private/vnc.port" "$vnc_pid"; then
  if [ -n "$vnc_port" ] && ! ours "$vnc_pid" && [ -n "$(loopback_listeners "$vnc_port")" ]; then
    echo "PTZPANEL_VNC_PORT: port $vnc_port of 127.0.0.1 is in use by another program" >&2
    exit 1
  fi
  fail "VNC server (x11vnc)" "$private/x11vnc.log"
fi
port="${ready#PORT=}"
# The port is printed only once the server started here is seen holding it:
# its listening sockets must be 127.0.0.1:PORT and nothing else.
tenths=100
until held="$(listening_sockets_of "$vnc_pid")"; [ -n "$held" ] || [ "$tenths" -eq 0 ]; do
  [ -z "$caught" ] || exit "$caught"
  tenths=$((tenths - 1))
  sleep 0.1 || true
done
if [ "$held" != "127.0.0.1:$port" ]; then
  fail "VNC server (x11vnc)" "$private/x11vnc.log" \
    "said it listens on port $port, but it does not listen on 127.0.0.1:$port alone (its listening sockets: ${held:-none})"
fi

cat <<MSG
No display found: the panel runs on a private X server, display $DISPLAY,
open to this user only (authority file $XAUTHORITY).
A VNC server for it listens on 127.0.0.1:$port only, password $password
(made for this run). From your own machine:
  ssh -L $port:127.0.0.1:$port <this host>
  then point a VNC viewer at localhost:$port and give it the password
Close the panel with its close button (or Ctrl+C here) to stop.
MSG
[ -z "$caught" ] || exit "$caught"

# In a session of its own too, so that it hears of a signal from this script
# only, after the servers it needs are known to be up.
setsid "$app" "$@" </dev/null &
app_pid=$!
status=0
wait "$app_pid" || status=$?
# wait returns early when a trapped signal arrives; the panel is then still
# running and cleanup closes it.
[ -z "$caught" ] || exit "$caught"
app_pid=""
exit "$status"
