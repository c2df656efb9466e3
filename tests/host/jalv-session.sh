#!/bin/sh
# Runs the built LV2 with its editor in jalv on JACK's dummy backend, on a display of its own, and drives it with
# xdotool as a user would. Sourced by the jalv checks, which then call jalv_start and the helpers below.
# Needs: Xvfb, jackd, jalv, xdotool, xwininfo, ImageMagick (import, compare).

work="$(mktemp -d)"
xvfb_pid=""
jackd_pid=""
jalv_pid=""

# Ends what the session started, each process by its own ID, forcibly after five seconds.
stop_session() {
    for pid in "$jalv_pid" "$jackd_pid" "$xvfb_pid"; do
        [ -n "$pid" ] || continue
        kill "$pid" 2>/dev/null
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap stop_session EXIT
trap 'exit 1' HUP INT PIPE TERM

fail() {
    echo "FAIL: $*"
    for log in jalv jackd; do
        [ -s "$work/$log.log" ] && { echo "--- $log's output"; cat "$work/$log.log"; }
    done
    exit 1
}

# usage: jalv_start <jalv front end> <folder holding the bundle> <plug-in URI>
# Sets editor_x and editor_y, the editor's top left corner on the screen, and jalv_window, jalv's own window. The
# plug-in's user data (its presets) goes to $work/data.
jalv_start() {
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    DISPLAY=":$(cat "$work/display")"
    export DISPLAY

    # A server name of its own, so parallel tests never share a JACK server.
    JACK_DEFAULT_SERVER="corvan-test-$$"
    JACK_NO_START_SERVER=1 # a client must not start a server of its own that outlives the test
    export JACK_DEFAULT_SERVER JACK_NO_START_SERVER
    jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 512 >"$work/jackd.log" 2>&1 &
    jackd_pid=$!
    jack_wait --wait --timeout 30 >/dev/null 2>&1 || fail "the JACK server did not start"

    # --dump prints what the plug-in tells the host (a patch:Set per parameter change), line by line into the log.
    mkdir -p "$work/data"
    LV2_PATH="$2:/usr/lib/lv2" HOME="$work" XDG_DATA_HOME="$work/data" \
        timeout 120 stdbuf -oL "$1" --dump "$3" </dev/null >"$work/jalv.log" 2>&1 &
    jalv_pid=$!

    # The editor is the plug-in's 1250 x 375 window inside jalv's.
    for _ in $(seq 300); do
        geometry="$(xwininfo -root -tree 2>/dev/null | grep -m1 ' 1250x375+' | awk '{ print $NF }')"
        [ -n "$geometry" ] && break
        kill -0 "$jalv_pid" 2>/dev/null || fail "$1 stopped"
        sleep 0.1
    done
    [ -n "$geometry" ] || fail "no editor window appeared in $1"
    editor_x="$(echo "$geometry" | cut -d+ -f2)"
    editor_y="$(echo "$geometry" | cut -d+ -f3)"
    jalv_window="$(xdotool search --name '^Corvan Limit$' | head -1)"
    sleep 2 # let the editor paint its first frames
}

# As after a window manager activates jalv's window again: the editor was clicked once (on a bare spot of its lower
# panel), then jalv's top-level window took the keyboard, so what the editor asks for next it gets late, from jalv.
give_keyboard_to_jalv() {
    click_editor 640 355
    sleep 0.3
    xdotool windowfocus --sync "$jalv_window"
}

# usage: host_heard <parameter ID> <value>: whether the plug-in told the host of that value
host_heard() {
    grep -A1 "patch:property <[^>]*:$1>" "$work/jalv.log" | grep -q "patch:value \"$2\""
}

# usage: click_editor <x> <y> (in the editor's own coordinates)
click_editor() {
    xdotool mousemove "$((editor_x + $1))" "$((editor_y + $2))" click 1
}

# usage: capture <file> <width> <height> <x> <y> (an area in the editor's own coordinates)
capture() {
    import -window root -crop "$2x$3+$((editor_x + $4))+$((editor_y + $5))" +repage "$work/$1" || fail "no screenshot"
}

# How many windows the root window holds (a pop-up menu is one of them).
top_level_windows() {
    xwininfo -root -children | grep -c '^ *0x'
}

# usage: pixels_differing <file> <file>: how many pixels of two captures differ noticeably
pixels_differing() {
    compare -metric AE -fuzz 10% "$work/$1" "$work/$2" null: 2>&1 | cut -d' ' -f1
}
