#!/bin/sh
# jalv's Qt front end caps a new window at two thirds of the screen unless the embedded window says it cannot be
# smaller: on a 1600 x 900 screen (two thirds is 1066 px) jalv's window must still hold the whole 1250 x 375 editor.
# usage: jalv-qt-window-holds-the-editor.sh <folder holding the bundle> <plug-in URI>
. "$(dirname "$0")/jalv-session.sh"

jalv_launch jalv.qt5 "$1" "$2" 1600x900

jalv_window_size() {
    xwininfo -id "$jalv_window" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w, h }'
}

holds_the_editor() {
    size="$(jalv_window_size)"
    [ "${size% *}" -ge 1250 ] && [ "${size#* }" -ge 375 ]
}

# Qt settles its window's size once it has mapped the editor inside it; capped, the editor is cut to fit.
wait_until 30 holds_the_editor || fail "jalv.qt5 opened its window at $(jalv_window_size | tr ' ' x), cutting off the editor"
echo "jalv.qt5 opened its window at $(jalv_window_size | tr ' ' x)"
