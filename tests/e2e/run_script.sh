#!/usr/bin/env bash
# scripts/run.sh without a display, as a user of a shared machine meets it.
# Each run gets a display and a VNC port of its own, and ending one leaves
# another's panel alone. Only the user who started it gets in: the display
# wants the run's cookie, the VNC server its password, and neither secret is
# on a command line. However a run ends (Ctrl+C to its process group; INT,
# TERM or HUP to the script; the panel ending) the panel goes first, while
# its display is still there, and nothing it started is left. A server that
# cannot start is named, with its own words, and the run fails.
set -uo pipefail

run_sh="$1"
app="$2"
work="$3"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$work"
rm -f "$work"/*.out

passed=0
failed=0
ok() { passed=$((passed + 1)); echo "ok   - $*"; }
not_ok() { failed=$((failed + 1)); echo "FAIL - $*"; }
absent() { ! grep -q "$@"; }
expect() { # expect DESCRIPTION COMMAND...
    local what="$1"; shift
    if "$@"; then ok "$what"; else not_ok "$what"; fi
}
# eventually COMMAND...: runs COMMAND until it succeeds, for up to a generous
# minute; it ends as soon as it does.
eventually() {
    local deadline=$((SECONDS + 60))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# Straight from /proc, which needs nothing installed: whether a process is
# still there (a zombie no longer counts), "PID NAME" of each child, and the
# processes whose command line holds a text.
running() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [ -n "$stat" ] && [ "${stat%% *}" != Z ]
}
# (cat, not awk, opens the files: a process gone between the listing and the
# reading would end mawk and hide every process after it)
children_of() {
    cat /proc/[0-9]*/stat 2>/dev/null | awk -v parent="$1" '{
        name = $0; sub(/^[0-9]+ \(/, "", name); sub(/\) [^)]*$/, "", name)
        rest = $0; sub(/.*\) /, "", rest); split(rest, field, " ")
        if (field[2] == parent) print $1, name
    }'
}
# (read here, not by a grep whose own command line would hold the text)
command_lines_with() {
    local file line
    for file in /proc/[0-9]*/cmdline; do
        line=$(tr '\0' ' ' 2>/dev/null <"$file") || continue
        [[ $line == *"$1"* ]] && echo "${file//[^0-9]/}: $line"
    done
    return 0
}

# The local addresses listening on a TCP port, in /proc/net/tcp notation.
listeners() {
    local hex
    hex=$(printf '%04X' "$1")
    awk -v p="$hex" 'FNR > 1 { split($2, a, ":"); if (a[2] == p && $4 == "0A") print a[1] }' \
        /proc/net/tcp /proc/net/tcp6 2>/dev/null
}
# The TCP sockets a process listens on, as ADDRESS:PORT in that notation.
listening_sockets_of() {
    local inodes
    inodes=$(for fd in "/proc/$1/fd/"*; do readlink "$fd"; done 2>/dev/null |
        sed -n 's/^socket:\[\([0-9]*\)\]$/\1/p' | tr '\n' ' ')
    awk -v inodes=" $inodes" 'FNR > 1 && $4 == "0A" && index(inodes, " " $10 " ") { print $2 }' \
        /proc/net/tcp /proc/net/tcp6 2>/dev/null | sort | tr '\n' ' '
}
# 127.0.0.1:PORT in that notation.
loopback() { printf '0100007F:%04X ' "$1"; }

# The runs of the script, by name: its process (the leader of a process group
# of its own, as a terminal's job is), its output, and once it is up, what it
# printed (display, VNC port and password, authority file), the processes it
# started and the panel among them.
declare -A pid out disp port pass auth kids panel xvfb vnc

# display_holder N: the process id in display N's lock file, if there is one.
display_holder() { { tr -d ' \n' <"/tmp/.X$1-lock"; } 2>/dev/null; }

# Whatever happens, nothing of a run outlives the test.
kill_run() {
    local name="$1" p
    kill -KILL -- "-${pid[$name]}" 2>/dev/null
    for p in ${kids[$name]:-}; do kill -KILL "$p" 2>/dev/null; done
    wait "${pid[$name]}" 2>/dev/null
    unset "pid[$name]"
    # a killed server leaves its socket and lock; once they are gone, another
    # run may have the display, and what is there then is not ours to remove
    if [ -n "${xvfb[$name]:-}" ] && [ "$(display_holder "${disp[$name]}")" = "${xvfb[$name]}" ]; then
        rm -f "/tmp/.X11-unix/X${disp[$name]}" "/tmp/.X${disp[$name]}-lock"
    fi
}
listener=""
kill_leftovers() {
    local name
    for name in "${!pid[@]}"; do kill_run "$name"; done
    [ -z "$listener" ] || kill "$listener" 2>/dev/null
}
trap kill_leftovers EXIT
trap 'exit 1' INT TERM HUP

# start NAME [VAR=VALUE...]: starts the script without a display. Job control
# gives it a process group of its own and leaves INT to its default, as a
# terminal does for a command typed at it.
start() {
    local name="$1"; shift
    out[$name]="$work/$name.out"
    set -m
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XAUTHORITY PTZPANEL_APP="$app" "$@" \
        bash "$run_sh" >"${out[$name]}" 2>&1 &
    pid[$name]=$!
    set +m
    kids[$name]="" disp[$name]="" port[$name]="" pass[$name]="" auth[$name]="" panel[$name]="" xvfb[$name]=""
    vnc[$name]=""
}

# printed NAME SED-EXPRESSION: what the run printed, picked out by sed -n.
printed() { sed -n "$2" "${out[$1]}" | head -n 1; }

# on_display NAME COMMAND...: runs an X client on the run's display, with its cookie.
on_display() {
    local name="$1"; shift
    DISPLAY=":${disp[$name]}" XAUTHORITY="${auth[$name]}" "$@"
}

# await_up NAME [quiet]: waits (a generous two minutes) until the run has
# printed where it is, its panel shows a window on its display and its VNC
# port listens. A run that does not come up fails the case, unless quiet.
await_up() {
    local name="$1" wid="" names started
    for _ in $(seq 1200); do
        running "${pid[$name]}" || break
        disp[$name]=$(printed "$name" 's/.*display :\([0-9]*\),.*/\1/p')
        auth[$name]=$(printed "$name" 's/.*(authority file \(.*\))\.$/\1/p')
        port[$name]=$(printed "$name" 's/.*127\.0\.0\.1:\([0-9]*\) only, password.*/\1/p')
        pass[$name]=$(printed "$name" 's/.*only, password \([^ ]*\)$/\1/p')
        started=$(children_of "${pid[$name]}")
        # every child seen, so that none is missed if the script dies early
        kids[$name]=$(printf '%s\n' ${kids[$name]} $(echo "$started" | awk '{ print $1 }') | sort -u | tr '\n' ' ')
        panel[$name]=$(echo "$started" | awk '$2 == "ptzpanel" { print $1 }')
        xvfb[$name]=$(echo "$started" | awk '$2 == "Xvfb" { print $1 }')
        vnc[$name]=$(echo "$started" | awk '$2 == "x11vnc" { print $1 }')
        if [ -n "${panel[$name]}" ] && [ -n "${pass[$name]}" ] && [ -n "${auth[$name]}" ]; then
            wid=$(on_display "$name" xdotool search --onlyvisible --class ptzpanel 2>/dev/null | head -n 1)
            [ -n "$wid" ] && [ -n "$(listeners "${port[$name]}")" ] && break
        fi
        sleep 0.1
    done
    started=$(children_of "${pid[$name]}")
    names=$(echo "$started" | awk '{ print $2 }' | sort | tr '\n' ' ')
    if [ -z "$wid" ] || [ "$names" != "Xvfb ptzpanel x11vnc " ]; then
        [ "${2:-}" != quiet ] || return 1
        not_ok "$name: the panel, Xvfb and x11vnc come up (found: $names)"
        cat "${out[$name]}"
        return 1
    fi
    local held
    held=$(listening_sockets_of "${vnc[$name]}")
    expect "$name: the VNC server listens on 127.0.0.1:${port[$name]} alone (found: $held)" \
        test "$held" = "$(loopback "${port[$name]}")"
}

# await_end NAME: waits (a generous minute and a half) until the script and
# all it started have ended, then sets status to the script's exit status.
status=""
await_end() {
    local name="$1" p left
    for _ in $(seq 900); do
        left=""
        # its children too, so that a run that never came up is ended whole
        kids[$name]=$(printf '%s\n' ${kids[$name]} $(children_of "${pid[$name]}" | awk '{ print $1 }') |
            sort -u | tr '\n' ' ')
        for p in ${pid[$name]} ${kids[$name]}; do running "$p" && left="$left $p"; done
        [ -z "$left" ] && break
        sleep 0.1
    done
    if [ -n "$left" ]; then
        not_ok "$name: still running after 90 s:$left"
        cat "${out[$name]}"
        return 1
    fi
    wait "${pid[$name]}"
    status=$?
    unset "pid[$name]"
}

# display_freed NAME: the run's X server left neither socket nor lock behind.
# The moment the display is free, another run (of this test, or any program)
# may take it: its socket and lock are then there again, with its own server
# in the lock. While another server probes the display or shuts down, its
# socket can be there without a lock, so a glimpse of that is looked at again.
display_freed() {
    local d="${disp[$1]}" holder
    [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ] || return 0
    holder=$(display_holder "$d")
    [ -n "$holder" ] && [ -n "${xvfb[$1]}" ] && [ "$holder" != "${xvfb[$1]}" ] && running "$holder"
}

# ended_cleanly NAME: nothing of the run is left (no process, no display
# socket, no private directory), and its panel never lost its display.
ended_cleanly() {
    local name="$1"
    expect "$name: the display's socket and lock are gone (or another server's now)" \
        eventually display_freed "$name"
    expect "$name: the private directory is gone" test ! -e "$(dirname "${auth[$name]}")"
    expect "$name: no process mentions the private directory" \
        test -z "$(command_lines_with "$(dirname "${auth[$name]}")")"
    if grep -q 'connection broke' "${out[$name]}"; then
        not_ok "$name: the panel closed while its display was still there"
        cat "${out[$name]}"
    else
        ok "$name: the panel closed while its display was still there"
    fi
}

# free_forced [TAKEN...]: sets forced to a display whose port 25900 + display
# is free too, clear of the other end-to-end test and of the free ones the
# server picks (from :0 and 5900 up), and not one of TAKEN. Looked up for each
# run, as other programs may take one meanwhile.
free_forced() {
    local d
    for d in $(seq 141 190); do
        if [ ! -e "/tmp/.X$d-lock" ] && [ ! -e "/tmp/.X11-unix/X$d" ] &&
            [ -z "$(listeners $((25900 + d)))" ] && [[ " $* " != *" $d "* ]]; then
            forced="$d"
            return 0
        fi
    done
    echo "no free X display and port"
    exit 1
}

# start_forced NAME [VAR=VALUE...]: starts a run forced onto a free display
# and the VNC port 25900 + that display, and waits until it is up. Another
# program, or a second run of this test, may take either between the look and
# the start: the run then says which server did not start, and the case tries
# the next free pair.
start_forced() {
    local name="$1" taken="" kept
    shift
    for _ in 1 2 3 4 5; do
        free_forced $taken
        start "$name" PTZPANEL_DISPLAY="$forced" PTZPANEL_VNC_PORT=$((25900 + forced)) "$@"
        await_up "$name" quiet && return 0
        grep -q -e 'did not start' -e 'is in use' "${out[$name]}" || break
        echo "# $name: display :$forced or port $((25900 + forced)) was taken meanwhile; trying another"
        kill_run "$name"
        kept=$(sed -n 's/.*kept in \(.*\)):$/\1/p' "${out[$name]}")
        [ -z "$kept" ] || rm -rf "$(dirname "$kept")"
        taken="$taken $forced"
    done
    not_ok "$name: the panel, Xvfb and x11vnc come up on a forced display and port"
    cat "${out[$name]}"
    return 1
}

echo "# a forced VNC port out of range is refused before anything starts"
for bad in 0 65536 99999; do
    name="port-$bad" tmp="$work/tmp-port-$bad"
    rm -rf "$tmp" && mkdir -p "$tmp"
    start "$name" PTZPANEL_VNC_PORT="$bad" TMPDIR="$tmp"
    await_end "$name" || { kill_leftovers; continue; }
    expect "$name: the script ends with 2 (got $status)" test "$status" = 2
    expect "$name: one line, naming the variable and the range" \
        test "$(grep -c 'PTZPANEL_VNC_PORT.* 1 to 65535' "${out[$name]}") $(wc -l <"${out[$name]}")" = "1 1"
    expect "$name: nothing was started (its temporary directory stays empty)" test -z "$(ls -A "$tmp")"
done

echo "# ended by a signal, or by the panel ending"
# ends_by HOW SIGNAL STATUSES: sends SIGNAL to the script's process (script),
# to its whole process group as Ctrl+C does (group), or to the panel (panel);
# the script must end with one of STATUSES.
ends_by() {
    local how="$1" sig="$2" want="$3" name="$1-$2"
    start_forced "$name" || { kill_leftovers; return; }
    expect "$name: the forced display and port are used" \
        test "${disp[$name]} ${port[$name]}" = "$forced $((25900 + forced))"
    case "$how" in
    script) kill -"$sig" "${pid[$name]}" ;;
    group) kill -"$sig" -- "-${pid[$name]}" ;;
    panel) kill -"$sig" "${panel[$name]}" ;;
    esac
    await_end "$name" || { kill_leftovers; return; }
    expect "$name: the script ends with $want (got $status)" grep -qw -- "$status" <<<"$want"
    ended_cleanly "$name"
}
ends_by script TERM 143
ends_by script INT 130
ends_by script HUP 129
ends_by group INT 130
# The panel's own status is passed on: killed, 137; closed by TERM, it ends
# by that signal again, 143.
ends_by panel KILL 137
ends_by panel TERM 143

echo "# Ctrl+C while a key holds the camera moving"
# The panel closes on a display that is still there, so its close sends the
# stop of the tilt the held key started.
log="$work/ctrl-c.log"
: >"$log"
if start_forced ctrl-c PTZPANEL_SIM_LOG="$log"; then
    wid=$(on_display ctrl-c xdotool search --onlyvisible --class ptzpanel | head -n 1)
    on_display ctrl-c xdotool windowfocus --sync "$wid" 2>/dev/null
    on_display ctrl-c xdotool keydown Down
    expect "ctrl-c: Down starts the tilt" eventually grep -q '^cc set id=11 value=-1 ' "$log"
    kill -INT -- "-${pid[ctrl-c]}"
    if await_end ctrl-c; then
        expect "ctrl-c: the script ends with 130 (got $status)" test "$status" = 130
        expect "ctrl-c: the tilt is stopped at the close" \
            test "$(grep '^cc set id=11 ' "$log" | tail -n 1 | cut -d' ' -f4)" = value=0
        ended_cleanly ctrl-c
    fi
fi
kill_leftovers

echo "# two runs side by side"
start a
start b
if await_up a && await_up b; then
    expect "a and b: displays of their own (:${disp[a]}, :${disp[b]})" test "${disp[a]}" != "${disp[b]}"
    expect "a and b: VNC ports of their own (${port[a]}, ${port[b]})" test "${port[a]}" != "${port[b]}"

    echo "# only the user who started a run gets in"
    private=$(dirname "${auth[a]}")
    expect "a: the private directory is the user's alone" test "$(stat -c %a "$private")" = 700
    expect "a: so is the authority file" test "$(stat -c %a "${auth[a]}")" = 600
    : >"$work/no-cookie.xauth"
    expect "a: the display refuses a client without the cookie" \
        bash -c '! DISPLAY=":$1" XAUTHORITY="$2" xdpyinfo >/dev/null 2>&1' _ "${disp[a]}" "$work/no-cookie.xauth"
    expect "a: and takes one with it" on_display a xdpyinfo >/dev/null 2>&1
    expect "b: the cookie of a does not open b's display" \
        bash -c '! DISPLAY=":$1" XAUTHORITY="$2" xdpyinfo >/dev/null 2>&1' _ "${disp[b]}" "${auth[a]}"
    # rfb answers for the password given (none: only the types offered)
    rfb() { timeout 60 bash "$here/rfb_login.sh" "${port[a]}" "$@" 2>&1; }
    types=$(rfb)
    expect "a: VNC offers password authentication only ($types)" test "$types" = "types: 2"
    expect "a: VNC refuses a wrong password" test "$(rfb wrongpwd | tail -n 1)" = refused
    expect "a: VNC takes the password it printed" test "$(rfb "${pass[a]}" | tail -n 1)" = accepted
    expect "a and b: passwords of their own" test "${pass[a]}" != "${pass[b]}"
    cookie=$(xauth -f "${auth[a]}" list | awk '{ print $3 }')
    expect "a: the cookie is a fresh 128 bits" grep -Eq '^[0-9a-f]{32}$' <<<"$cookie"
    expect "a: no command line holds the VNC password" test -z "$(command_lines_with "${pass[a]}")"
    expect "a: nor the cookie" test -z "$(command_lines_with "$cookie")"

    echo "# a server that cannot start, or not as it must"
    # cannot_start NAME SAYS VAR=VALUE...: the run fails, says SAYS (a grep
    # pattern) of the server and keeps the server's output, prints neither a
    # port nor a password, and leaves nothing running.
    cannot_start() {
        local name="$1" says="$2" kept shown
        shift 2
        start "$name" "$@"
        await_end "$name" || { kill_leftovers; return; }
        expect "$name: the run fails (status $status)" test "$status" != 0
        expect "$name: it says: $says" grep -q "$says" "${out[$name]}"
        expect "$name: it prints no way in" absent 'only, password\|ssh -L' "${out[$name]}"
        kept=$(sed -n 's/.*kept in \(.*\)):$/\1/p' "${out[$name]}")
        expect "$name: the server's own output is kept in the file it names ($kept)" test -s "$kept"
        # (as it was then: a server stopped afterwards may have added to it)
        shown=$(sed -n 's/^  //p' "${out[$name]}")
        expect "$name: and shown" test -n "$shown" -a "$shown" = "$(head -n "$(wc -l <<<"$shown")" "$kept")"
        expect "$name: nothing it started is left" test -z "$(command_lines_with "$(dirname "$kept")")"
        expect "$name: no secret is left in its directory" \
            test -z "$(ls "$(dirname "$kept")" | grep -v '\.log$')"
        rm -rf "$(dirname "$kept")"
    }
    cannot_start display-taken "The X server (Xvfb) did not start" PTZPANEL_DISPLAY="${disp[a]}"

    # The port it prints is the one its VNC server is seen to hold on
    # 127.0.0.1, whatever x11vnc says: one that also listens on [::1], and
    # on that alone when 127.0.0.1:PORT is taken, is caught.
    if grep -q '^0\{31\}1 ' /proc/net/if_inet6 2>/dev/null; then
        mkdir -p "$work/ipv6-x11vnc"
        cat >"$work/ipv6-x11vnc/x11vnc" <<SH
#!/bin/sh
for arg; do shift; [ "\$arg" = -noipv6 ] || set -- "\$@" "\$arg"; done
exec $(command -v x11vnc) "\$@"
SH
        chmod +x "$work/ipv6-x11vnc/x11vnc"
        not_alone="The VNC server (x11vnc) said it listens on port [0-9]*, but it does not listen on 127.0.0.1:[0-9]* alone"
        cannot_start ipv6-too "$not_alone" PATH="$work/ipv6-x11vnc:$PATH"
        cannot_start ipv6-alone "$not_alone" PATH="$work/ipv6-x11vnc:$PATH" PTZPANEL_VNC_PORT="${port[a]}"
    else
        echo "# no IPv6 loopback here: x11vnc listening on [::1] is not tried"
    fi

    echo "# a forced VNC port that another program holds on 127.0.0.1"
    # in_use NAME PORT: the run stops by itself at once, with one line that
    # names the port, prints neither a port nor a password, and leaves nothing
    # of it (its temporary directory is its own).
    in_use() {
        local name="$1" busy="$2" tmp="$work/tmp-$1" left
        rm -rf "$tmp" && mkdir -p "$tmp"
        start "$name" PTZPANEL_VNC_PORT="$busy" TMPDIR="$tmp"
        await_end "$name" || { kill_leftovers; return; }
        expect "$name: the run fails (status $status)" test "$status" = 1
        expect "$name: one line, saying that port $busy is in use" \
            test "$(grep -c "port $busy .*in use" "${out[$name]}") $(wc -l <"${out[$name]}")" = "1 1"
        expect "$name: nothing of the run is left" test -z "$(ls -A "$tmp")"
        left=$(command_lines_with "$tmp")
        expect "$name: no process of it is left ($left)" test -z "$left"
    }
    in_use held-by-a "${port[a]}"
    rm -f "$work/listener.port"
    perl -MIO::Socket::INET -e '
        my $s = IO::Socket::INET->new(LocalAddr => "127.0.0.1", LocalPort => 0, Listen => 1)
            or die "listen: $!\n";
        $| = 1;
        print $s->sockport, "\n";
        sleep 600' >"$work/listener.port" &
    listener=$!
    if eventually grep -q '^[0-9][0-9]*$' "$work/listener.port"; then
        in_use held-by-listener "$(cat "$work/listener.port")"
    else
        not_ok "a listener of the test's own on 127.0.0.1"
    fi
    kill "$listener" 2>/dev/null
    wait "$listener" 2>/dev/null
    expect "a: still running after all of these" running "${panel[a]}"

    echo "# ending one run leaves the other alone"
    kill -TERM "${pid[a]}"
    if await_end a; then
        expect "a: ends with 143 (got $status)" test "$status" = 143
        ended_cleanly a
    fi
    expect "b: the panel still runs" running "${panel[b]}"
    expect "b: its window is still on its display" \
        test -n "$(on_display b xdotool search --onlyvisible --class ptzpanel 2>/dev/null)"
    kill -INT -- "-${pid[b]}"
    if await_end b; then
        expect "b: Ctrl+C ends it with 130 (got $status)" test "$status" = 130
        ended_cleanly b
    fi
fi
kill_leftovers

echo "$passed passed, $failed failed"
[ "$failed" = 0 ] && [ "$passed" -gt 0 ]
