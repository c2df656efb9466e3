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

# usage: jalv_launch <jalv front end> <folder holding the bundle> <plug-in URI> [<screen size, 1920x1080 if not given>]
# Starts the display, JACK and jalv, and sets jalv_window, jalv's own window. The plug-in's user data (its presets)
# goes to $work/data.
jalv_launch() {
    jalv_front_end="$1"
    Xvfb -displayfd 3 -screen 0 "${4:-1920x1080}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    DISPLAY=":$(cat "$work/display")"
    export DISPLAY

    # A server name of its own, so jalv reaches this test's server, never one the user or another test run started.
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

    wait_until 60 find_jalv_window || fail "no window of $1 appeared"
}

# As jalv_launch, then waits for the editor to settle: jalv's window gets its title, and the plug-in's 1250 x 375
# window its place inside it, a while after they appear; clicks sent before then land beside the editor or nowhere.
jalv_start() {
    jalv_launch "$@"
    wait_until 60 editor_settled || fail "the editor did not settle, painted, in $1"
}

find_jalv_window() {
    kill -0 "$jalv_pid" 2>/dev/null || fail "jalv stopped"
    jalv_window="$(xdotool search --name '^Corvan Limit$' 2>/dev/null | head -1)"
    [ -n "$jalv_window" ]
}

# The plug-in's 1250 x 375 window, once jalv's own window holds it and it shows; sets editor_x and editor_y, the
# editor's top left corner on the screen.
find_editor() {
    editor_window="$(xwininfo -id "$jalv_window" -tree 2>/dev/null |
        awk -v front_end="(\"$jalv_front_end\"" '/ 1250x375\+/ { if (inside) { print $1; exit } if (index($0, front_end)) inside = 1 }')"
    [ -n "$editor_window" ] || return 1
    info="$(xwininfo -id "$editor_window" 2>/dev/null)" || return 1
    echo "$info" | grep -q IsViewable || return 1
    editor_x="$(echo "$info" | awk '/Absolute upper-left X/ { print $NF }')"
    editor_y="$(echo "$info" | awk '/Absolute upper-left Y/ { print $NF }')"
}

# Whether the editor shows, painted, where and as it did a moment ago.
editor_settled() {
    find_editor || return 1
    capture editor.png 1250 375 0 0
    [ "$(identify -format %k "$work/editor.png")" -gt 100 ] || return 1
    if [ "$editor_window+$editor_x+$editor_y" = "$settled_as" ]; then
        [ "$(pixels_differing settled.png editor.png)" -lt 20 ] && return 0
    fi
    settled_as="$editor_window+$editor_x+$editor_y"
    mv "$work/editor.png" "$work/settled.png"
    return 1
}

# usage: wait_until <seconds> <command...>: runs the command every tenth of a second until it succeeds
wait_until() {
    tries="$(($1 * 10))"
    shift
    while ! "$@"; do
        tries="$((tries - 1))"
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

# As after a window manager activates jalv's window again: the editor was clicked once (on a bare spot of its lower
# panel), then jalv's top-level window took the keyboard, so what the editor asks for next it gets late, from jalv.
give_keyboard_to_jalv() {
    if ! click_editor_until 640 355 editor_has_keyboard; then
        fail "the editor did not take the keyboard when clicked; $(xdotool getwindowfocus 2>&1) has it"
    fi
    xdotool windowfocus --sync "$jalv_window" || fail "jalv's window did not take the keyboard"
}

editor_has_keyboard() {
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$((editor_window))" ]
}

# usage: host_heard <parameter ID> <value>: whether the plug-in told the host of that value
host_heard() {
    grep -A1 "patch:property <[^>]*:$1>" "$work/jalv.log" | grep -q "patch:value \"$2\""
}

# usage: click_editor <x> <y> (in the editor's own coordinates)
click_editor() {
    xdotool mousemove "$((editor_x + $1))" "$((editor_y + $2))" click 1
}

# usage: click_editor_until <x> <y> <command...>: clicks there until the command succeeds, at most three times
# On a loaded machine the button's release can reach the editor more than 300 ms after its press, and JUCE takes
# that for a long press, not a click.
click_editor_until() {
    at_x="$1"
    at_y="$2"
    shift 2
    for _ in 1 2 3; do
        click_editor "$at_x" "$at_y"
        wait_until 10 "$@" && return 0
        echo "the click at $at_x,$at_y did nothing that $1 sees"
    done
    return 1
}

# usage: capture <file> <width> <height> <x> <y> (an area in the editor's own coordinates)
# Silent: the bell import rings otherwise wakes the editor into repainting, which would hide a closed menu's trace.
capture() {
    area="$2x$3+$((editor_x + $4))+$((editor_y + $5))"
    import -silent -window root -crop "$area" +repage "$work/$1" || fail "no screenshot"
}

# The windows on the root window that show, one ID a line (a pop-up menu is one of them).
shown_top_level_windows() {
    for window in $(xwininfo -root -children | awk '/^ *0x/ { print $1 }'); do
        xwininfo -id "$window" 2>/dev/null | grep -q IsViewable && echo "$window"
    done
}

# Sets menu_window to a window shown on the root window that $work/windows-before does not list.
menu_shown() {
    menu_window="$(shown_top_level_windows | grep -vxF -f "$work/windows-before" | head -1)"
    [ -n "$menu_window" ]
}

menu_closed() {
    ! shown_top_level_windows | grep -qxF "$menu_window"
}

# Whether the menu window shows more than its blank background, captured from the window's own contents.
menu_painted() {
    import -silent -window "$menu_window" "$work/menu.png" 2>/dev/null || return 1
    [ "$(identify -format %k "$work/menu.png")" -gt 2 ]
}

# usage: changed <file> <width> <height> <x> <y>: whether that area no longer looks as the capture shows it
changed() {
    ! looks_as_before "$@"
}

# usage: looks_as_before <file> <width> <height> <x> <y>: whether that area still looks as the capture shows it
looks_as_before() {
    capture now.png "$2" "$3" "$4" "$5"
    [ "$(pixels_differing "$1" now.png)" -lt 50 ]
}

# usage: pixels_differing <file> <file>: how many pixels of two captures differ noticeably
pixels_differing() {
    compare -metric AE -fuzz 10% "$work/$1" "$work/$2" null: 2>&1 | cut -d' ' -f1
}
