#!/bin/sh
# In jalv's GTK front end, a list closed with Escape must leave no trace over the editor, with no mouse movement to
# bring a repaint.
# usage: jalv-menu-closes-cleanly.sh <folder holding the bundle> <plug-in URI>
. "$(dirname "$0")/jalv-session.sh"

jalv_start jalv.gtk3 "$1" "$2"

# list, where to click it open, and the area its pop-up covers (width, height, x, y), in editor coordinates
while read -r list click_x click_y width height x y <&4; do
    capture before.png "$width" "$height" "$x" "$y"
    shown_top_level_windows >"$work/windows-before"

    give_keyboard_to_jalv
    click_editor_until "$click_x" "$click_y" menu_shown || fail "the $list did not open"
    # No screenshot of the screen while it is open: taking one would itself bring the repaint this checks for.
    wait_until 30 menu_painted || fail "the $list did not paint itself"

    xdotool key Escape
    wait_until 30 menu_closed || fail "the $list did not close on Escape"
    if ! wait_until 10 looks_as_before before.png "$width" "$height" "$x" "$y"; then
        fail "$(pixels_differing before.png now.png) pixels of the closed $list are still painted over the editor"
    fi
    echo "the closed $list left no trace"
done 4<<EOF
preset-list 510 21 190 75 420 35
limiter-style-list 545 318 130 60 475 330
EOF
