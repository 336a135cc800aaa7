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

# patience: how long (seconds) a step may take before the case fails. Every
# wait below polls for the event it expects and ends as soon as it comes, so
# the limit only matters on a machine that is very busy, or on a fault.
patience=60

# eventually COMMAND...: runs COMMAND until it succeeds, for up to $patience s.
eventually() {
    local deadline=$((SECONDS + patience))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# running PID: the process is there and has not ended (a zombie has).
running() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [ -n "$stat" ] && [ "${stat%% *}" != Z ]
}

app_pid=""
xvfb_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

# start_x [ARGS...]: (re)starts the test's X server with extra arguments.
# The server picks a free display itself and names it (-displayfd), so no
# other run can take the same one; and it does not reset when its last client
# leaves (-noreset), which would turn away a panel that connects meanwhile.
# Xvfb's key repeat sends release/press pairs whose timestamps do not always
# match, which no client can tell from real taps; a held key here stays one
# press, as on a desktop whose repeats the toolkit recognises, unless a case
# asks for repeat (xset cannot change it on Xvfb).
start_x() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    : >"$art/xvfb.display"
    Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 "$@" \
        3>"$art/xvfb.display" </dev/null >>"$art/xvfb.out" 2>&1 &
    xvfb_pid=$!
    local number="" deadline=$((SECONDS + patience))
    # the whole line is the server's word that it takes clients
    until IFS= read -r number <"$art/xvfb.display"; do
        if ! running "$xvfb_pid" || [ "$SECONDS" -ge "$deadline" ]; then
            echo "the X server did not start; its output:"
            sed 's/^/  /' "$art/xvfb.out"
            exit 1
        fi
        sleep 0.1
    done
    export DISPLAY=":$number"
    echo "# X server on $DISPLAY"
}
start_x -ardelay 600000 -arinterval 600000
unset WAYLAND_DISPLAY QT_QPA_PLATFORM XAUTHORITY

# panel_window: sets wid to the panel's visible window, if it has one.
panel_window() {
    wid=$(xdotool search --onlyvisible --class ptzpanel 2>/dev/null | head -n 1)
    [ -n "$wid" ]
}
panel_window_or_end() { panel_window || ! running "$app_pid"; }

# start_panel NAME [ENV=VALUE...]: starts the panel, waits for its window.
start_panel() {
    local name="$1"; shift
    log="$art/$name.log"
    out="$art/$name.out"
    : >"$log"
    env PTZPANEL_SIM_LOG="$log" "$@" "$app" >"$out" 2>&1 &
    app_pid=$!
    eventually panel_window_or_end
    if ! panel_window; then
        not_ok "$name: the panel window appears"
        if running "$app_pid"; then
            echo "  no window after $patience s; the panel's output so far:"
            kill -KILL "$app_pid" 2>/dev/null
        else
            wait "$app_pid"
            echo "  the panel ended with status $?; its output:"
        fi
        sed 's/^/  /' "$out"
        app_pid=""
        return 1
    fi
    read_geometry "$wid"
    win_x=$gx win_y=$gy
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
    return 0
}

read_geometry() {
    eval "$(xdotool getwindowgeometry --shell "$1" | sed 's/^X=/gx=/; s/^Y=/gy=/; s/^WIDTH=/gw=/; s/^HEIGHT=/gh=/; /^WINDOW=/d; /^SCREEN=/d')"
}
# sized W H: the panel's window has that size now.
sized() { read_geometry "$wid" && [ "$gw x $gh" = "$1 x $2" ]; }

# click_at WX WY OX OY: left click at window point (WX, WY) of a window at (OX, OY).
click_at() {
    xdotool mousemove --sync $(($3 + $1)) $(($4 + $2)) click 1
}
click() { # click WINDOW_NAME CONTROL
    local p; p=$(pos "$1" "$2")
    [ -n "$p" ] || { not_ok "no position for $1/$2"; return 1; }
    set -- $p "$1"
    if [ "$3" = "Ui_Main" ]; then click_at "$1" "$2" "$win_x" "$win_y"; else click_at "$1" "$2" "$dlg_x" "$dlg_y"; fi
}
# press_at WINDOW_NAME CONTROL: moves there and holds the left button down.
press_at() {
    set -- $(pos "$1" "$2")
    xdotool mousemove --sync $((win_x + $1)) $((win_y + $2)) mousedown 1
}
# hold_key KEY SECONDS: holds a key down that long; what it does is checked
# afterwards, by waiting for it.
hold_key() {
    xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"
}
tap_key() { xdotool key "$1"; }

# shot NAME X Y W H: screenshot of a screen area, once something is drawn
# there (a window not yet painted is one flat colour).
shot() {
    drawn() {
        import -window root -crop "$4x$5+$2+$3" +repage "$art/$1.png" 2>/dev/null &&
            [ "$(identify -format %k "$art/$1.png" 2>/dev/null)" -gt 1 ]
    }
    eventually drawn "$@" || echo "# $1.png: nothing drawn there"
}

# settings_dialog: sets dlg to the settings dialog's window, if it shows.
settings_dialog() {
    dlg=$(xdotool search --onlyvisible --name '^Properties$' 2>/dev/null | head -n 1)
    [ -n "$dlg" ]
}
no_settings_dialog() { ! xdotool search --onlyvisible --name '^Properties$' >/dev/null 2>&1; }

# has LINE-PATTERN: the request log holds a matching line.
has() { grep -Eq -- "$1" "$log"; }
# said PATTERN: the panel's output holds a matching line.
said() { grep -Eq -- "$1" "$out"; }
# in_order PATTERN1 PATTERN2: a line matching 1 comes before one matching 2.
in_order() {
    awk -v a="$1" -v b="$2" 'found && $0 ~ b { ok = 1; exit } $0 ~ a { found = 1 } END { exit !ok }' "$log"
}
# count PATTERN: the number of matching lines in the request log.
count() { grep -Ec -- "$1" "$log"; }
# at_least N PATTERN: the request log holds N or more matching lines.
at_least() { [ "$(count "$2")" -ge "$1" ]; }
# last_tilt: the last tilt request of the log, "value=N".
last_tilt() { grep -E '^cc set id=11 ' "$log" | tail -n 1 | awk '{ print $4 }'; }
tilt_stopped() { [ "$(last_tilt)" = "value=0" ]; }

expect() { # expect DESCRIPTION COMMAND...
    local what="$1"; shift
    if "$@"; then ok "$what"; else not_ok "$what"; fi
}

# await_exit: waits for the panel to end and sets rc to its exit status, or
# to 124 after killing a panel that did not end.
panel_ended() { ! running "$app_pid"; }
await_exit() {
    rc=124
    if eventually panel_ended; then
        wait "$app_pid"
        rc=$?
    else
        kill -KILL "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
    fi
    app_pid=""
}

# close_panel NAME: clicks the close button and checks the exit code.
close_panel() {
    click Ui_Main btn_close
    await_exit
    expect "$1: the close button ends the program with exit code 0 (got $rc)" test "$rc" = 0
}

echo "# folding, keyboard tilt"
if start_panel fold; then
    expect "fold: the panel starts folded (321 x 456)" sized 321 456
    shot folded "$win_x" "$win_y" 321 456
    hold_key Up 0.5
    expect "fold: Up starts the tilt" eventually has '^cc set id=11 value=1 flags=0x10 hr=0x00000000$'
    expect "fold: releasing Up stops it" eventually in_order '^cc set id=11 value=1 ' '^cc set id=11 value=0 flags=0x10 '
    click Ui_Main btn_logo
    expect "fold: the logo unfolds the panel (321 x 522)" eventually sized 321 522
    shot expanded "$win_x" "$win_y" 321 522
    click Ui_Main btn_logo
    expect "fold: a second click folds it again" eventually sized 321 456
    close_panel fold
fi

echo "# presets, privacy, keyboard pan"
if start_panel buttons; then
    click Ui_Main btn_set
    tap_key 5
    expect "buttons: Set by mouse then key 5 stores preset 5" eventually has '^xu set sel=0x11 node=2 len=4 data=45 00 00 00 hr=0x00000000$'
    click Ui_Main btn_3
    expect "buttons: 3 afterwards recalls preset 3" eventually has '^xu set sel=0x11 node=2 len=4 data=83 00 00 00 '
    click Ui_Main btn_camera
    expect "buttons: the centre button reads the privacy state" eventually has '^xu get sel=0x16 '
    expect "buttons: and switches privacy on" eventually in_order '^xu get sel=0x16 ' '^xu set sel=0x16 node=2 len=4 data=01 00 00 00 '
    shot privacy "$win_x" "$win_y" 321 456
    # the hold is timed from the press the panel has seen, so that a panel
    # slow to take the press still sees a long one
    xdotool keydown Left
    expect "buttons: holding Left starts the pan" eventually has '^cc set id=10 value=-1 flags=0x10 hr=0x00000000$'
    sleep 2.6
    xdotool keyup Left
    expect "buttons: releasing Left after a long hold stops it" eventually in_order '^cc set id=10 value=-1 ' '^cc set id=10 value=0 flags=0x10 '
    expect "buttons: the window writes its long-click line" eventually said 'button long click --->'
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
    expect "absent: the window still works (unfolded by the logo)" eventually sized 321 522
    click Ui_Main btn_mirror
    click Ui_Main btn_logo
    # the fold comes after the mirror: everything before it has been handled
    expect "absent: the window still works (folded again)" eventually sized 321 456
    expect "absent: nothing reaches a camera" test ! -s "$log"
    # each line reaches the file when it is written, not at the exit
    expect "absent: the opening's failure lines are written at once" eventually said 'EnumVideoDevice fail !'
    close_panel absent
fi

echo "# settings dialog"
if start_panel settings; then
    click Ui_Main btn_logo
    eventually sized 321 522
    click Ui_Main btn_setting
    if ! eventually settings_dialog; then
        not_ok "settings: the dialog opens"
    else
        ok "settings: the dialog opens"
        read_geometry "$dlg"
        dlg_x=$gx dlg_y=$gy
        launch_read() { has '^pa get id=0 ' && has '^pa get id=7 ' && has '^pa get id=13 ' && has '^xu get sel=0x13 '; }
        expect "settings: the launch reads brightness, white balance, power line and zoom" eventually launch_read
        expect "settings: the launch sends no setting" bash -c "! grep -Eq '^(pa|cc) set|^xu set' '$log'"
        shot dialog "$dlg_x" "$dlg_y" 406 400
        click Ui_Setting edt_brightness
        tap_key shift+Tab
        tap_key Right
        expect "settings: the Right key on the brightness slider sets brightness" eventually has '^pa set id=0 value=-?[0-9]+ flags=0x2 '
        click Ui_Setting chk_white_balance
        expect "settings: unchecking Auto ends with manual white balance 6500" eventually has '^pa set id=7 value=6500 flags=0x2 '
        click Ui_Setting btn_default
        expect "settings: Default switches automatic white balance on" eventually has '^pa set id=7 value=6500 flags=0x1 '
        expect "settings: Default brings brightness back to 1" eventually in_order '^pa set id=7 value=6500 flags=0x2 ' '^pa set id=0 value=1 flags=0x2 '
        expect "settings: Default resets the zoom step" eventually has '^xu set sel=0x13 node=2 len=4 data=00 00 00 00 '
        shot dialog-default "$dlg_x" "$dlg_y" 406 400
        lines=$(wc -l <"$log")
        click Ui_Setting btn_close
        expect "settings: the title-bar button closes the dialog" eventually no_settings_dialog
        expect "settings: closing sends nothing" test "$(wc -l <"$log")" = "$lines"
    fi
    close_panel settings
fi

echo "# a key held while the settings dialog takes the keyboard"
if start_panel held-settings; then
    click Ui_Main btn_logo
    eventually sized 321 522
    xdotool keydown Up
    expect "held-settings: Up starts the tilt" eventually has '^cc set id=11 value=1 flags=0x10 hr=0x00000000$'
    click Ui_Main btn_setting
    if eventually settings_dialog; then
        # the release goes to the dialog, which has the keyboard now
        xdotool keyup Up
        read_geometry "$dlg"
        dlg_x=$gx dlg_y=$gy
        click Ui_Setting btn_ok
        eventually no_settings_dialog
    else
        xdotool keyup Up
        not_ok "held-settings: the dialog opens"
    fi
    expect "held-settings: the tilt is stopped" eventually tilt_stopped
    expect "held-settings: the stop follows the launch's reads" in_order '^xu get sel=0x13 ' '^cc set id=11 value=0 '
    close_panel held-settings
fi

echo "# closing the panel while an arrow key is held"
if start_panel held-close; then
    xdotool keydown Down
    expect "held-close: Down starts the tilt" eventually has '^cc set id=11 value=-1 flags=0x10 hr=0x00000000$'
    close_panel held-close
    xdotool keyup Down
    expect "held-close: the tilt is stopped before the exit (last tilt request: $(last_tilt))" tilt_stopped
fi

echo "# a digit let go after Shift"
if start_panel shift-digit; then
    xdotool keydown 3
    sleep 0.3
    xdotool keydown shift
    sleep 0.3
    # the release arrives as '#' now
    xdotool keyup 3
    expect "shift-digit: preset 3 is recalled at the release of 3" eventually has '^xu set sel=0x11 node=2 len=4 data=83 00 00 00 '
    lines=$(wc -l <"$out")
    xdotool keyup shift
    # a hold that outlived its key would write its line every 100 ms
    sleep 0.5
    expect "shift-digit: no holding line follows" bash -c "! tail -n +$((lines + 1)) '$out' | grep -q 'holding --->'"
    click Ui_Main btn_3
    expect "shift-digit: a click on 3 recalls it again" eventually at_least 2 'data=83 00 00 00 '
    expect "shift-digit: once" test "$(count 'data=83 00 00 00 ')" = 2
    close_panel shift-digit
fi

echo "# a mouse hold on Near when the window is unmapped"
if start_panel unmap; then
    click Ui_Main btn_logo
    eventually sized 321 522
    press_at Ui_Main btn_near
    expect "unmap: Near steps focus while held" eventually at_least 2 '^xu set sel=0x17 '
    xdotool windowunmap --sync "$wid"
    expect "unmap: the hold ended as a click" eventually said 'button released ---> "Near"'
    steps=$(count '^xu set sel=0x17 ')
    xdotool mouseup 1
    # a hold still running would step focus every 100 ms meanwhile
    sleep 1
    expect "unmap: no focus step after the unmap ($steps, then $(count '^xu set sel=0x17 '))" test "$(count '^xu set sel=0x17 ')" = "$steps"
    xdotool windowmap --sync "$wid"
    click Ui_Main btn_near
    expect "unmap: mapped again, a click on Near steps focus once more" eventually at_least $((steps + 1)) '^xu set sel=0x17 '
    expect "unmap: only once" test "$(count '^xu set sel=0x17 ')" = "$((steps + 1))"
    close_panel unmap
fi

echo "# TERM with a pan let go outside its arrow"
if start_panel term; then
    press_at Ui_Main btn_left
    expect "term: the pan starts" eventually has '^cc set id=10 value=-1 flags=0x10 '
    xdotool mousemove --sync 900 700 mouseup 1
    expect "term: no stop at the release outside" bash -c "! grep -q '^cc set id=10 value=0 ' '$log'"
    kill -TERM "$app_pid"
    await_exit
    expect "term: the panel ends by TERM (status 143), got $rc" test "$rc" = 143
    expect "term: the pan is stopped before the exit" has '^cc set id=10 value=0 flags=0x10 hr=0x00000000$'
    expect "term: its trace is written" said 'MoveLeft Stop!!!'
fi

# A hold that the panel ends itself (a signal, the window unmapped) stops what
# its press started and clicks nothing.
# term_while_held NAME HOLD: HOLD is a control for the mouse or key:K; waits
# until the panel has taken the press, then ends the panel by TERM.
term_while_held() {
    local name="$1" hold="$2"
    if [ "${hold#key:}" != "$hold" ]; then
        xdotool keydown "${hold#key:}"
    else
        press_at Ui_Main "$hold"
    fi
    expect "$name: the panel takes the press" eventually said 'pressed event --->'
    kill -TERM "$app_pid"
    await_exit
    if [ "${hold#key:}" != "$hold" ]; then xdotool keyup "${hold#key:}"; else xdotool mouseup 1; fi
    expect "$name: the panel ends by TERM (status 143), got $rc" test "$rc" = 143
    expect "$name: no click line" bash -c "! grep -Eq 'button (released|long click) --->' '$out'"
}

echo "# TERM while the mouse holds the centre button"
if start_panel held-privacy-term; then
    term_while_held held-privacy-term btn_camera
    expect "held-privacy-term: privacy is neither read nor set" bash -c "! grep -q 'sel=0x16 ' '$log'"
fi

echo "# TERM while key 3 is held"
if start_panel held-preset-term; then
    term_while_held held-preset-term key:3
    expect "held-preset-term: no preset is recalled" bash -c "! grep -q 'sel=0x11 ' '$log'"
fi

echo "# TERM while the mouse holds the up arrow"
if start_panel held-up-term; then
    press_at Ui_Main btn_top
    expect "held-up-term: the tilt starts" eventually has '^cc set id=11 value=1 flags=0x10 '
    kill -TERM "$app_pid"
    await_exit
    xdotool mouseup 1
    expect "held-up-term: the panel ends by TERM (status 143), got $rc" test "$rc" = 143
    expect "held-up-term: the tilt is stopped before the exit (last tilt request: $(last_tilt))" tilt_stopped
fi

echo "# Set, then 3 held with the mouse when the window is unmapped"
if start_panel held-preset-unmap; then
    click Ui_Main btn_set
    press_at Ui_Main btn_3
    expect "held-preset-unmap: the panel takes the press" eventually said 'pressed event ---> "3"'
    xdotool windowunmap --sync "$wid"
    xdotool mouseup 1
    xdotool windowmap --sync "$wid"
    # Set is still armed: this click stores preset 3, and only it does. It
    # comes after the unmap, so everything before it has been handled.
    click Ui_Main btn_3
    expect "held-preset-unmap: mapped again, a click on 3 stores it" eventually has '^xu set sel=0x11 node=2 len=4 data=43 00 00 00 '
    presets=$(grep -c '^xu set sel=0x11 ' "$log")
    expect "held-preset-unmap: once, by that click ($presets preset commands)" test "$presets" = 1
    close_panel held-preset-unmap
fi

# log_given_up NAME FIFO REASON: the panel still answers input (the logo
# unfolds it, the close button ends it with 0) and has said once, on
# standard error, that it goes on without the log, and why.
log_given_up() {
    local name="$1" fifo="$2" reason="$3"
    click Ui_Main btn_logo
    expect "$name: the panel still answers (the logo unfolds it)" eventually sized 321 522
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
# The reader is there before the panel starts: the FIFO is opened here for
# reading and writing, which does not wait for a partner, and handed to head,
# which then holds its only ends.
exec 5<>"$fifo"
head -n 1 <&5 >"$art/one-line.txt" &
head_pid=$!
exec 5<&-
if start_panel fifo-reader-leaves PTZPANEL_SIM_LOG="$fifo"; then
    hold_key Up 0.3
    reader_gone() { ! running "$head_pid"; }
    eventually reader_gone
    expect "fifo-reader-leaves: the reader got its line" grep -Eq '^(cc|xu|pa) [a-z]+ .* hr=0x[0-9a-f]{8}$' "$art/one-line.txt"
    # requests after the reader has gone
    tap_key t
    tap_key w
    log_given_up fifo-reader-leaves "$fifo" "Broken pipe"
fi
kill "$head_pid" 2>/dev/null

# at_window X Y: sets win_x, win_y and says whether the panel is at (X, Y).
at_window() { read_geometry "$wid" && win_x=$gx win_y=$gy && [ "$gx $gy" = "$1 $2" ]; }
# fold_toggled SIZE: a click on the logo has folded or unfolded the panel to
# SIZE ("W H"). The panel handles input in order, so once this shows, all
# input before the click has been handled.
fold_toggled() {
    click Ui_Main btn_logo
    eventually sized $1
}
# hover_over_panel: moves the pointer over free spots of the panel, no
# button down, in small steps.
hover_over_panel() {
    local step
    for step in 0 10 20 30 40 50; do
        xdotool mousemove --sync $((win_x + 100 + step)) $((win_y + 20 + step))
    done
}

echo "# a window drag cut short by unmapping the window"
if start_panel drag-unmap; then
    x0=$win_x y0=$win_y
    xdotool mousemove --sync $((x0 + 100)) $((y0 + 20)) mousedown 1
    xdotool mousemove --sync $((x0 + 115)) $((y0 + 35))
    xdotool mousemove --sync $((x0 + 130)) $((y0 + 50))
    expect "drag-unmap: the panel follows the drag" eventually at_window $((x0 + 30)) $((y0 + 30))
    xdotool windowunmap --sync "$wid"
    xdotool mouseup 1
    xdotool windowmap --sync "$wid"
    eventually panel_window
    read_geometry "$wid"
    x1=$gx y1=$gy win_x=$gx win_y=$gy
    hover_over_panel
    fold_toggled "321 522"
    expect "drag-unmap: mapped again, the panel stays put under a pointer with no button down (at $x1,$y1, now $gx,$gy)" at_window "$x1" "$y1"
    # a new drag works as before
    xdotool mousemove --sync $((x1 + 100)) $((y1 + 20)) mousedown 1
    xdotool mousemove --sync $((x1 + 110)) $((y1 + 30))
    xdotool mousemove --sync $((x1 + 120)) $((y1 + 40)) mouseup 1
    expect "drag-unmap: the next drag moves it" eventually at_window $((x1 + 20)) $((y1 + 20))
    close_panel drag-unmap
fi

echo "# a left press on a free spot while the right button holds Tele"
if start_panel grab-tele; then
    x0=$win_x y0=$win_y
    set -- $(pos Ui_Main btn_tele)
    xdotool mousemove --sync $((x0 + $1)) $((y0 + $2)) mousedown 3
    xdotool mousemove --sync $((x0 + 100)) $((y0 + 20)) mousedown 1
    sleep 0.5 # held for several 100 ms ticks
    xdotool mousemove --sync $((x0 + 130)) $((y0 + 50))
    expect "grab-tele: the left press drags the panel as on any free spot" eventually at_window $((x0 + 30)) $((y0 + 30))
    xdotool mouseup 1 mouseup 3
    hover_over_panel
    fold_toggled "321 522"
    expect "grab-tele: let go, the panel stays put under a pointer with no button down (now $gx,$gy)" at_window $((x0 + 30)) $((y0 + 30))
    expect "grab-tele: nothing zooms" bash -c "! grep -Eq '^cc set id=3 |^xu set sel=0x13 ' '$log'"
    expect "grab-tele: Tele is not clicked" bash -c "! grep -q 'button released ---> \"Tele\"' '$out'"
    close_panel grab-tele
fi

echo "# a right click during a left hold on Up, then out of Up and back in"
if start_panel right-during-up; then
    press_at Ui_Main btn_top
    expect "right-during-up: the tilt starts" eventually has '^cc set id=11 value=1 flags=0x10 '
    xdotool click 3
    expect "right-during-up: the right click stops it" eventually tilt_stopped
    set -- $(pos Ui_Main btn_top)
    xdotool mousemove --sync $((win_x + $1)) $((win_y + 10))
    xdotool mousemove --sync $((win_x + $1)) $((win_y + $2))
    xdotool mouseup 1
    fold_toggled "321 522"
    expect "right-during-up: coming back in starts no tilt ($(count '^cc set id=11 value=1 ') starts)" test "$(count '^cc set id=11 value=1 ')" = 1
    expect "right-during-up: the tilt stays stopped (last tilt request: $(last_tilt))" tilt_stopped
    close_panel right-during-up
fi

echo "# the right button down on the bare desktop, then a left hold on Up"
if start_panel desktop-right-up; then
    xdotool mousemove --sync 1000 740 mousedown 3
    press_at Ui_Main btn_top
    expect "desktop-right-up: the tilt starts" eventually has '^cc set id=11 value=1 flags=0x10 '
    xdotool mouseup 1
    expect "desktop-right-up: the left's release on Up stops it" eventually tilt_stopped
    xdotool mouseup 3
    fold_toggled "321 522"
    lines=$(wc -l <"$out")
    # a hold still running would write its line every 100 ms
    sleep 0.5
    expect "desktop-right-up: nothing holds once both buttons are up" bash -c "! tail -n +$((lines + 1)) '$out' | grep -q 'holding --->'"
    expect "desktop-right-up: one start and one stop" test "$(count '^cc set id=11 ')" = 2
    close_panel desktop-right-up
fi

# start_other_window: shows another client's window (xmessage), to hand the
# keyboard to; sets other to it and other_pid to its process.
start_other_window() {
    xmessage -geometry +700+600 other >/dev/null 2>&1 &
    other_pid=$!
    other_window() {
        other=$(xdotool search --onlyvisible --name '^xmessage$' 2>/dev/null | head -n 1)
        [ -n "$other" ]
    }
    eventually other_window
}
stop_other_window() {
    kill "$other_pid" 2>/dev/null
    wait "$other_pid" 2>/dev/null
}

# foreign_key NAME HOLD: a key pressed in another window and let go over Up
# while the mouse holds it, after HOLD seconds (long enough for the server's
# key repeat, where it is on).
foreign_key() {
    local name="$1" hold="$2"
    start_panel "$name" || return
    if start_other_window; then
        # The panel is to be inactive when the mouse presses it, so that the
        # press activates it; a key held in the panel shows when it has let
        # the keyboard go: the pan stops.
        xdotool keydown Left
        expect "$name: Left starts the pan" eventually has '^cc set id=10 value=-1 '
        xdotool windowfocus --sync "$other" 2>/dev/null
        expect "$name: the pan stops when the other window takes the keyboard" eventually has '^cc set id=10 value=0 '
        xdotool keyup Left
        xdotool keydown Up
        press_at Ui_Main btn_top
        expect "$name: the mouse's press on Up starts the tilt" eventually has '^cc set id=11 value=1 '
        panel_focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$wid" ]; }
        expect "$name: the press gives the panel the keyboard" eventually panel_focused
        sleep "$hold"
        # its press went to the other window
        xdotool keyup Up
        # let go outside Up: an arrow keeps moving
        xdotool mousemove --sync 900 100 mouseup 1
        fold_toggled "321 522"
        expect "$name: the key leaves the mouse's tilt alone ($(count '^cc set id=11 ') tilt requests, the last $(last_tilt))" test "$(count '^cc set id=11 ')" = 1
    else
        not_ok "$name: another window shows"
    fi
    stop_other_window
    close_panel "$name"
    expect "$name: closing stops the tilt" tilt_stopped
}

echo "# a key pressed in another window, let go over Up while the mouse holds it"
foreign_key foreign-key 0

echo "# the first tap after the keyboard comes back, key repeat on"
start_x # the server's own key repeat
if start_panel tap-back; then
    start_other_window
    xdotool keydown Up
    expect "tap-back: Up starts the tilt" eventually has '^cc set id=11 value=1 '
    # held long enough for the server to repeat it
    sleep 1.2
    xdotool windowfocus --sync "$other" 2>/dev/null
    expect "tap-back: the panel stops the tilt when the keyboard goes" eventually tilt_stopped
    xdotool keyup Up
    xdotool windowfocus --sync "$wid" 2>/dev/null
    starts=$(count '^cc set id=11 value=1 ')
    tap_key Up
    expect "tap-back: the tap starts the tilt again" eventually at_least $((starts + 1)) '^cc set id=11 value=1 '
    expect "tap-back: and stops it (last tilt request: $(last_tilt))" eventually tilt_stopped
    stop_other_window
    close_panel tap-back
fi

echo "# the same key from another window, key repeat on"
foreign_key foreign-key-repeat 1.5

echo
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
