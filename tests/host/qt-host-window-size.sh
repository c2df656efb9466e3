#!/bin/sh
# The built LV2's editor in jalv.qt5 on a 1600 x 900 screen, where Qt caps a new window at two thirds of the screen
# (1066 px) unless the embedded window says it cannot be smaller: jalv's window must hold the whole 1250 x 375 editor.
# usage: qt-host-window-size.sh <folder holding the bundle> <plug-in URI>
# Needs: Xvfb, jackd, jalv (jalv.qt5), xdotool, xwininfo.

work="$(mktemp -d)"
pids=""

stop() {
    for pid in $pids; do
        kill "$pid" 2>/dev/null
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap stop EXIT
trap 'exit 1' HUP INT PIPE TERM

fail() {
    echo "FAIL: $*"
    [ -s "$work/jalv.log" ] && { echo "--- jalv's output"; cat "$work/jalv.log"; }
    exit 1
}

Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids="$!"
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
DISPLAY=":$(cat "$work/display")"
JACK_DEFAULT_SERVER="corvan-qt-size-$$"
JACK_NO_START_SERVER=1
export DISPLAY JACK_DEFAULT_SERVER JACK_NO_START_SERVER

jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 512 >"$work/jackd.log" 2>&1 &
pids="$! $pids"
jack_wait --wait --timeout 30 >/dev/null 2>&1 || fail "the JACK server did not start"

mkdir -p "$work/data"
LV2_PATH="$1:/usr/lib/lv2" HOME="$work" XDG_DATA_HOME="$work/data" \
    timeout 120 jalv.qt5 "$2" </dev/null >"$work/jalv.log" 2>&1 &
pids="$! $pids"
jalv_pid="$!"

for _ in $(seq 300); do
    xwininfo -root -tree 2>/dev/null | grep -q ' 1250x375+' && break
    kill -0 "$jalv_pid" 2>/dev/null || fail "jalv.qt5 stopped"
    sleep 0.1
done
xwininfo -root -tree | grep -q ' 1250x375+' || fail "no 1250 x 375 editor window appeared"
sleep 1 # let Qt settle the window's size

window="$(xdotool search --name '^Corvan Limit$' | head -1)"
[ -n "$window" ] || fail "no jalv window"
width="$(xwininfo -id "$window" | awk '/^ *Width:/ { print $2 }')"
height="$(xwininfo -id "$window" | awk '/^ *Height:/ { print $2 }')"
[ "$width" -ge 1250 ] && [ "$height" -ge 375 ] || fail "jalv.qt5 opened its window at $width x $height, cutting off the editor"
echo "jalv.qt5 opened its window at $width x $height"
