#!/usr/bin/env bash
# scripts/run.sh without a display: however it ends (INT, TERM or HUP sent to
# the script's own process, or the panel ending), nothing it started is left
# and its X server's socket is gone. While it runs, VNC listens on loopback
# only.
set -uo pipefail

run_sh="$1"
app="$2"
work="$3"
mkdir -p "$work"

passed=0
failed=0
ok() { passed=$((passed + 1)); echo "ok   - $*"; }
not_ok() { failed=$((failed + 1)); echo "FAIL - $*"; }


script_pid=""
children=""
# Whatever happens, nothing of a case outlives the test: the script's own
# process group (job control gave it one) and whatever it started.
kill_leftovers() {
    local pid
    [ -n "$script_pid" ] && kill -KILL -- "-$script_pid" 2>/dev/null
    for pid in $children; do kill -KILL "$pid" 2>/dev/null; done
    [ -n "$script_pid" ] && wait "$script_pid" 2>/dev/null
    if [ -n "$children" ]; then
        rm -f "$socket" "/tmp/.X$disp-lock"
    fi
    script_pid="" children=""
}
trap kill_leftovers EXIT
trap 'exit 1' INT TERM HUP

# Straight from /proc, which needs nothing installed: whether a process is
# still there (a zombie no longer counts), and "PID NAME" of each child.
running() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [ -n "$stat" ] && [ "${stat%% *}" != Z ]
}
children_of() {
    awk -v parent="$1" '{
        name = $0; sub(/^[0-9]+ \(/, "", name); sub(/\) [^)]*$/, "", name)
        rest = $0; sub(/.*\) /, "", rest); split(rest, field, " ")
        if (field[2] == parent) print $1, name
    }' /proc/[0-9]*/stat 2>/dev/null
}

# The local addresses listening on a TCP port, in /proc/net/tcp notation.
listeners() {
    local hex
    hex=$(printf '%04X' "$1")
    awk -v p="$hex" 'FNR > 1 { split($2, a, ":"); if (a[2] == p && $4 == "0A") print a[1] }' \
        /proc/net/tcp /proc/net/tcp6 2>/dev/null
}

# A display and a port of their own, clear of the other end-to-end test.
disp=""
for d in $(seq 141 190); do
    if [ ! -e "/tmp/.X$d-lock" ] && [ ! -e "/tmp/.X11-unix/X$d" ] &&
        [ -z "$(listeners $((25900 + d)))" ]; then
        disp="$d"
        break
    fi
done
[ -n "$disp" ] || { echo "no free X display and port"; exit 1; }
port=$((25900 + disp))
socket="/tmp/.X11-unix/X$disp"

# run_case HOW SIGNAL STATUS: starts the script, sends SIGNAL to the script
# (HOW=script) or to the panel (HOW=panel), expects the script to end with STATUS.
run_case() {
    local how="$1" sig="$2" want="$3"
    local name="$how-$sig" out="$work/$how-$sig.out"
    # Job control gives the script a process group of its own and leaves INT
    # to its default, as a service manager or a terminal would.
    set -m
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        PTZPANEL_APP="$app" PTZPANEL_DISPLAY="$disp" PTZPANEL_VNC_PORT="$port" \
        bash "$run_sh" >"$out" 2>&1 &
    script_pid=$!
    set +m

    local wid="" panel_pid=""
    for _ in $(seq 300); do
        panel_pid=$(children_of "$script_pid" | awk '$2 == "ptzpanel" { print $1 }')
        [ -n "$panel_pid" ] &&
            wid=$(DISPLAY=":$disp" xdotool search --onlyvisible --class ptzpanel 2>/dev/null | head -n 1)
        [ -n "$wid" ] && [ -n "$(listeners "$port")" ] && break
        sleep 0.1
    done
    local started names
    started=$(children_of "$script_pid")
    children=$(echo "$started" | awk '{ print $1 }' | tr '\n' ' ')
    names=$(echo "$started" | awk '{ print $2 }' | sort | tr '\n' ' ')
    if [ -z "$wid" ] || [ "$names" != "Xvfb ptzpanel x11vnc " ]; then
        not_ok "$name: the panel, Xvfb and x11vnc come up (found: $names)"
        cat "$out"
        kill_leftovers
        return
    fi
    local addr loopback=1
    for addr in $(listeners "$port"); do
        case "$addr" in
        0100007F | 00000000000000000000000001000000) ;;
        *) loopback=0 ;;
        esac
    done
    [ "$loopback" = 1 ] && ok "$name: VNC listens on loopback only" ||
        not_ok "$name: VNC listens beyond loopback: $(listeners "$port" | tr '\n' ' ')"

    if [ "$how" = script ]; then kill -"$sig" "$script_pid"; else kill -"$sig" "$panel_pid"; fi

    local pid left
    for _ in $(seq 200); do
        left=""
        for pid in $script_pid $children; do running "$pid" && left="$left $pid"; done
        [ -z "$left" ] && [ ! -e "$socket" ] && break
        sleep 0.1
    done
    if [ -n "$left" ]; then
        not_ok "$name: still running after 20 s:$left"
        cat "$out"
        kill_leftovers
        return
    fi
    wait "$script_pid"
    local status=$?
    [ "$status" = "$want" ] && ok "$name: the script ends with $want" ||
        not_ok "$name: the script ends with $status, not $want"
    [ ! -e "$socket" ] && ok "$name: nothing started is left, the display socket is gone" ||
        not_ok "$name: the display socket $socket is left"
    script_pid="" children=""
}

run_case script TERM 143
run_case script INT 130
run_case script HUP 129
# The panel ending on its own takes everything else with it too.
run_case panel TERM 143

echo "$passed passed, $failed failed"
[ "$failed" = 0 ] && [ "$passed" -gt 0 ]
