#!/usr/bin/env bash
# End-to-end: the built panel on a private Xvfb, driven by real X input
# (xdotool), checked through the simulated camera's request log and the
# program's exit code. Screenshots land in the artefacts directory.
set -uo pipefail

app="$1"
probe="$2"
art="$3"
mkdir -p "$art"
rm -f "$art"/*.log "$art"/*.out "$art"/*.png

passed=0
failed=0
ok() { passed=$((passed + 1)); echo "ok   - $*"; }
not_ok() { failed=$((failed + 1)); echo "FAIL - $*"; }

# Where every control sits, in window coordinates.
if ! "$probe" >"$art/layout.txt" 2>"$art/layout.err"; then
    echo "layout probe failed"; cat "$art/layout.err"; exit 1
fi
pos() { awk -v w="$1" -v n="$2" '$1 == w && $2 == n { print $3, $4; exit }' "$art/layout.txt"; }

disp=""
for d in $(seq 91 140); do
    if [ ! -e "/tmp/.X$d-lock" ] && [ ! -e "/tmp/.X11-unix/X$d" ]; then disp=":$d"; break; fi
done
[ -n "$disp" ] || { echo "no free X display"; exit 1; }
app_pid=""
xvfb_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT
export DISPLAY="$disp"
# start_x [ARGS...]: (re)starts the X server with extra arguments. Xvfb's key
# repeat sends release/press pairs whose timestamps do not always match, which
# no client can tell from real taps; a held key here stays one press, as on a
# desktop whose repeats the toolkit recognises, unless a case asks for repeat
# (xset cannot change it on Xvfb).
start_x() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    Xvfb "$disp" -screen 0 1024x768x24 -nolisten tcp "$@" >>"$art/xvfb.out" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}
start_x -ardelay 600000 -arinterval 600000
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# start_panel NAME [ENV=VALUE...]: starts the panel, waits for its window.
start_panel() {
    local name="$1"; shift
    log="$art/$name.log"
    out="$art/$name.out"
    : >"$log"
    env PTZPANEL_SIM_LOG="$log" "$@" "$app" >"$out" 2>&1 &
    app_pid=$!
    wid=""
    for _ in $(seq 100); do
        wid=$(xdotool search --onlyvisible --class ptzpanel 2>/dev/null | head -n 1)
        [ -n "$wid" ] && break
        sleep 0.1
    done
    if [ -z "$wid" ]; then
        not_ok "$name: the panel window appears"
        return 1
    fi
    sleep 0.5
    read_geometry "$wid"
    win_x=$gx win_y=$gy
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
    return 0
}

read_geometry() {
    eval "$(xdotool getwindowgeometry --shell "$1" | sed 's/^X=/gx=/; s/^Y=/gy=/; s/^WIDTH=/gw=/; s/^HEIGHT=/gh=/; /^WINDOW=/d; /^SCREEN=/d')"
}

# click_at WX WY OX OY: left click at window point (WX, WY) of a window at (OX, OY).
click_at() {
    xdotool mousemove --sync $(($3 + $1)) $(($4 + $2)) click 1
    sleep 0.3
}
click() { # click WINDOW_NAME CONTROL
    local p; p=$(pos "$1" "$2")
    [ -n "$p" ] || { not_ok "no position for $1/$2"; return 1; }
    set -- $p "$1"
    if [ "$3" = "Ui_Main" ]; then click_at "$1" "$2" "$win_x" "$win_y"; else click_at "$1" "$2" "$dlg_x" "$dlg_y"; fi
}
hold_key() { # hold_key KEY SECONDS
    xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; sleep 0.3
}
tap_key() { xdotool key "$1"; sleep 0.3; }

shot() { # shot NAME X Y W H: screenshot of a screen area
    import -window root -crop "$4x$5+$2+$3" +repage "$art/$1.png" 2>/dev/null ||
        import -window root "$art/$1.png" 2>/dev/null
}

# wait_dialog: sets dlg to the settings dialog's window once it shows, or "".
wait_dialog() {
    dlg=""
    for _ in $(seq 50); do
        dlg=$(xdotool search --onlyvisible --name '^Properties$' 2>/dev/null | head -n 1)
        [ -n "$dlg" ] && return 0
        sleep 0.1
    done
    return 1
}

# has LINE-PATTERN: the request log holds a matching line.
has() { grep -Eq -- "$1" "$log"; }
# in_order PATTERN1 PATTERN2: a line matching 1 comes before one matching 2.
in_order() {
    awk -v a="$1" -v b="$2" 'found && $0 ~ b { ok = 1; exit } $0 ~ a { found = 1 } END { exit !ok }' "$log"
}
expect() { # expect DESCRIPTION COMMAND...
    local what="$1"; shift
    if "$@"; then ok "$what"; else not_ok "$what"; fi
}

# close_panel NAME: clicks the close button and checks the exit code.
# await_exit: waits (5 s) for the panel to end and sets rc to its exit
# status, or to 124 after killing a panel that did not end.
await_exit() {
    rc=124
    for _ in $(seq 50); do
        if ! kill -0 "$app_pid" 2>/dev/null; then wait "$app_pid"; rc=$?; break; fi
        sleep 0.1
    done
    if [ "$rc" = 124 ]; then kill -KILL "$app_pid" 2>/dev/null; fi
    app_pid=""
}

close_panel() {
    click Ui_Main btn_close
    await_exit
    expect "$1: the close button ends the program with exit code 0" test "$rc" = 0
}

echo "# folding, keyboard tilt"
if start_panel fold; then
    expect "fold: the panel starts folded (321 x 456)" test "$gw x $gh" = "321 x 456"
    shot folded "$win_x" "$win_y" 321 456
    hold_key Up 0.5
    expect "fold: Up starts the tilt" has '^cc set id=11 value=1 flags=0x10 hr=0x00000000$'
    expect "fold: releasing Up stops it" in_order '^cc set id=11 value=1 ' '^cc set id=11 value=0 flags=0x10 '
    click Ui_Main btn_logo
    sleep 0.5
    read_geometry "$wid"
    expect "fold: the logo unfolds the panel (321 x 522)" test "$gw x $gh" = "321 x 522"
    shot expanded "$win_x" "$win_y" 321 522
    click Ui_Main btn_logo
    sleep 0.5
    read_geometry "$wid"
    expect "fold: a second click folds it again" test "$gw x $gh" = "321 x 456"
    close_panel fold
fi

echo "# presets, privacy, keyboard pan"
if start_panel buttons; then
    click Ui_Main btn_set
    tap_key 5
    expect "buttons: Set by mouse then key 5 stores preset 5" has '^xu set sel=0x11 node=2 len=4 data=45 00 00 00 hr=0x00000000$'
    click Ui_Main btn_3
    expect "buttons: 3 afterwards recalls preset 3" has '^xu set sel=0x11 node=2 len=4 data=83 00 00 00 '
    click Ui_Main btn_camera
    expect "buttons: the centre button reads the privacy state" has '^xu get sel=0x16 '
    expect "buttons: and switches privacy on" in_order '^xu get sel=0x16 ' '^xu set sel=0x16 node=2 len=4 data=01 00 00 00 '
    shot privacy "$win_x" "$win_y" 321 456
    hold_key Left 2.6
    expect "buttons: holding Left starts the pan" has '^cc set id=10 value=-1 flags=0x10 hr=0x00000000$'
    expect "buttons: releasing Left after a long hold stops it" in_order '^cc set id=10 value=-1 ' '^cc set id=10 value=0 flags=0x10 '
    expect "buttons: the window writes its long-click line" grep -q 'button long click --->' "$out"
    close_panel buttons
fi

echo "# no camera attached"
if start_panel absent PTZPANEL_SIM_CAMERA=absent; then
    click Ui_Main btn_set
    tap_key 5
    click Ui_Main btn_camera
    hold_key Up 0.3
    tap_key t
    click Ui_Main btn_logo
    click Ui_Main btn_mirror
    expect "absent: nothing reaches a camera" test ! -s "$log"
    sleep 0.3
    read_geometry "$wid"
    expect "absent: the window still works (unfolded by the logo)" test "$gw x $gh" = "321 x 522"
    # each line reaches the file when it is written, not at the exit
    expect "absent: the opening's failure lines are written at once" grep -q 'EnumVideoDevice fail !' "$out"
    close_panel absent
fi

echo "# settings dialog"
if start_panel settings; then
    click Ui_Main btn_logo
    sleep 0.3
    # exec() blocks inside the click, so click without waiting for the pointer round trip
    click Ui_Main btn_setting
    wait_dialog
    if [ -z "$dlg" ]; then
        not_ok "settings: the dialog opens"
    else
        ok "settings: the dialog opens"
        sleep 0.5
        read_geometry "$dlg"
        dlg_x=$gx dlg_y=$gy
        expect "settings: the launch reads brightness, white balance, power line and zoom" \
            bash -c "grep -q '^pa get id=0 ' '$log' && grep -q '^pa get id=7 ' '$log' && grep -q '^pa get id=13 ' '$log' && grep -q '^xu get sel=0x13 ' '$log'"
        expect "settings: the launch sends no setting" bash -c "! grep -Eq '^(pa|cc) set|^xu set' '$log'"
        shot dialog "$dlg_x" "$dlg_y" 406 400
        click Ui_Setting edt_brightness
        tap_key shift+Tab
        tap_key Right
        expect "settings: the Right key on the brightness slider sets brightness" has '^pa set id=0 value=-?[0-9]+ flags=0x2 '
        click Ui_Setting chk_white_balance
        expect "settings: unchecking Auto ends with manual white balance 6500" has '^pa set id=7 value=6500 flags=0x2 '
        click Ui_Setting btn_default
        expect "settings: Default switches automatic white balance on" has '^pa set id=7 value=6500 flags=0x1 '
        expect "settings: Default brings brightness back to 1" in_order '^pa set id=7 value=6500 flags=0x2 ' '^pa set id=0 value=1 flags=0x2 '
        expect "settings: Default resets the zoom step" has '^xu set sel=0x13 node=2 len=4 data=00 00 00 00 '
        shot dialog-default "$dlg_x" "$dlg_y" 406 400
        lines=$(wc -l <"$log")
        click Ui_Setting btn_close
        sleep 0.3
        expect "settings: the title-bar button closes the dialog" \
            bash -c "! xdotool search --onlyvisible --name '^Properties$' >/dev/null 2>&1"
        expect "settings: closing sends nothing" test "$(wc -l <"$log")" = "$lines"
    fi
    close_panel settings
fi

# last_tilt: the last tilt request of the log, "value=N".
last_tilt() { grep -E '^cc set id=11 ' "$log" | tail -n 1 | awk '{ print $4 }'; }

echo "# a key held while the settings dialog takes the keyboard"
if start_panel held-settings; then
    click Ui_Main btn_logo
    sleep 0.3
    xdotool keydown Up
    sleep 0.4
    click Ui_Main btn_setting
    wait_dialog
    sleep 0.5
    # the release goes to the dialog, which has the keyboard now
    xdotool keyup Up
    sleep 0.3
    if [ -z "$dlg" ]; then
        not_ok "held-settings: the dialog opens"
    else
        read_geometry "$dlg"
        dlg_x=$gx dlg_y=$gy
        click Ui_Setting btn_ok
    fi
    expect "held-settings: Up started the tilt" has '^cc set id=11 value=1 flags=0x10 hr=0x00000000$'
    expect "held-settings: the tilt is stopped (last tilt request: $(last_tilt))" test "$(last_tilt)" = "value=0"
    expect "held-settings: the stop follows the launch's reads" in_order '^xu get sel=0x13 ' '^cc set id=11 value=0 '
    close_panel held-settings
fi

echo "# closing the panel while an arrow key is held"
if start_panel held-close; then
    xdotool keydown Down
    sleep 0.4
    close_panel held-close
    xdotool keyup Down
    expect "held-close: Down started the tilt" has '^cc set id=11 value=-1 flags=0x10 hr=0x00000000$'
    expect "held-close: the tilt is stopped before the exit (last tilt request: $(last_tilt))" test "$(last_tilt)" = "value=0"
fi

# count PATTERN: the number of matching lines in the request log.
count() { grep -Ec -- "$1" "$log"; }

echo "# a digit let go after Shift"
if start_panel shift-digit; then
    xdotool keydown 3
    sleep 0.3
    xdotool keydown shift
    sleep 0.3
    # the release arrives as '#' now
    xdotool keyup 3
    sleep 0.3
    expect "shift-digit: preset 3 is recalled at the release of 3" has '^xu set sel=0x11 node=2 len=4 data=83 00 00 00 '
    xdotool keyup shift
    lines=$(wc -l <"$out")
    sleep 0.5
    expect "shift-digit: no holding line follows" bash -c "! tail -n +$((lines + 1)) '$out' | grep -q 'holding --->'"
    click Ui_Main btn_3
    expect "shift-digit: a click on 3 recalls it again" test "$(count 'data=83 00 00 00 ')" = 2
    close_panel shift-digit
fi

echo "# a mouse hold on Near when the window is unmapped"
if start_panel unmap; then
    click Ui_Main btn_logo
    sleep 0.3
    set -- $(pos Ui_Main btn_near)
    xdotool mousemove --sync $((win_x + $1)) $((win_y + $2)) mousedown 1
    sleep 0.5
    xdotool windowunmap --sync "$wid"
    sleep 0.3
    steps=$(count '^xu set sel=0x17 ')
    xdotool mouseup 1
    sleep 1
    expect "unmap: Near stepped focus while held" test "$steps" -ge 2
    expect "unmap: no focus step after the unmap ($steps, then $(count '^xu set sel=0x17 '))" test "$(count '^xu set sel=0x17 ')" = "$steps"
    expect "unmap: the hold ended as a click" grep -q 'button released ---> "Near"' "$out"
    xdotool windowmap --sync "$wid"
    sleep 0.5
    click Ui_Main btn_near
    expect "unmap: mapped again, a click on Near steps focus once more" test "$(count '^xu set sel=0x17 ')" = "$((steps + 1))"
    close_panel unmap
fi

echo "# TERM with a pan let go outside its arrow"
if start_panel term; then
    set -- $(pos Ui_Main btn_left)
    xdotool mousemove --sync $((win_x + $1)) $((win_y + $2)) mousedown 1
    sleep 0.3
    xdotool mousemove --sync 900 700 mouseup 1
    sleep 0.5
    expect "term: the pan runs after the release outside" has '^cc set id=10 value=-1 flags=0x10 '
    expect "term: no stop yet" bash -c "! grep -q '^cc set id=10 value=0 ' '$log'"
    kill -TERM "$app_pid"
    await_exit
    expect "term: the panel ends by TERM (status 143), got $rc" test "$rc" = 143
    expect "term: the pan is stopped before the exit" has '^cc set id=10 value=0 flags=0x10 hr=0x00000000$'
    expect "term: its trace is written" grep -q 'MoveLeft Stop!!!' "$out"
fi

# log_given_up NAME FIFO REASON: the panel still answers input (the logo
# unfolds it, the close button ends it with 0) and has said once, on
# standard error, that it goes on without the log, and why.
log_given_up() {
    local name="$1" fifo="$2" reason="$3"
    click Ui_Main btn_logo
    sleep 0.5
    read_geometry "$wid"
    expect "$name: the panel still answers (the logo unfolds it)" test "$gw x $gh" = "321 x 522"
    close_panel "$name"
    expect "$name: one line says the log is given up, and why" test \
        "$(grep '^PTZPANEL_SIM_LOG:' "$out")" = "PTZPANEL_SIM_LOG: cannot append to $fifo: $reason; going on without the log"
}

echo "# a request log that is a FIFO nobody reads"
fifo="$art/no-reader.fifo"
rm -f "$fifo" && mkfifo "$fifo"
if start_panel fifo-no-reader PTZPANEL_SIM_LOG="$fifo"; then
    hold_key Up 0.3
    log_given_up fifo-no-reader "$fifo" "no process has it open for reading"
fi

echo "# a request log that is a FIFO whose reader leaves after one line"
fifo="$art/one-line.fifo"
rm -f "$fifo" && mkfifo "$fifo"
head -n 1 "$fifo" >"$art/one-line.txt" &
head_pid=$!
if start_panel fifo-reader-leaves PTZPANEL_SIM_LOG="$fifo"; then
    hold_key Up 0.3
    for _ in $(seq 100); do kill -0 "$head_pid" 2>/dev/null || break; sleep 0.1; done
    expect "fifo-reader-leaves: the reader got its line" grep -Eq '^(cc|xu|pa) [a-z]+ .* hr=0x[0-9a-f]{8}$' "$art/one-line.txt"
    # requests after the reader has gone
    tap_key t
    tap_key w
    log_given_up fifo-reader-leaves "$fifo" "Broken pipe"
fi
kill "$head_pid" 2>/dev/null

echo "# the first tap after the keyboard comes back, key repeat on"
start_x # the server's own key repeat
if start_panel tap-back; then
    xmessage -geometry +700+600 other >/dev/null 2>&1 &
    other_pid=$!
    other=""
    for _ in $(seq 50); do
        other=$(xdotool search --onlyvisible --name '^xmessage$' 2>/dev/null | head -n 1)
        [ -n "$other" ] && break
        sleep 0.1
    done
    xdotool keydown Up
    sleep 1.2
    xdotool windowfocus --sync "$other" 2>/dev/null
    sleep 0.5
    xdotool keyup Up
    sleep 0.3
    xdotool windowfocus --sync "$wid" 2>/dev/null
    sleep 0.5
    starts=$(count '^cc set id=11 value=1 ')
    tap_key Up
    expect "tap-back: the tap starts the tilt again" test "$(count '^cc set id=11 value=1 ')" -gt "$starts"
    expect "tap-back: and stops it (last tilt request: $(last_tilt))" test "$(last_tilt)" = "value=0"
    kill "$other_pid" 2>/dev/null
    wait "$other_pid" 2>/dev/null
    close_panel tap-back
fi

echo
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
