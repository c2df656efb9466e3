#!/bin/sh
# In jalv's GTK front end, the limiter-style list closed with Escape must leave no trace over the editor, with no
# mouse movement to bring a repaint.
# usage: jalv-menu-closes-cleanly.sh <folder holding the bundle> <plug-in URI>
. "$(dirname "$0")/jalv-session.sh"

jalv_start jalv.gtk3 "$1" "$2"

# The list opens below the limiter-style box, over the lower panel's edge.
box_x=545
box_y=318
capture before.png 130 60 "$((box_x - 70))" "$((box_y + 12))"

# As after a window manager activates jalv's window again: the editor was clicked once, then jalv's top-level
# window took the keyboard.
windows_before="$(top_level_windows)"
click_editor 640 355
sleep 0.3
xdotool windowfocus --sync "$(xdotool search --name '^Corvan Limit$' | head -1)"
click_editor "$box_x" "$box_y"
sleep 1
# No screenshot while it is open: taking one would itself bring the repaint this checks for.
[ "$(top_level_windows)" -gt "$windows_before" ] || fail "the limiter-style list did not open"

xdotool key Escape
sleep 1
capture closed.png 130 60 "$((box_x - 70))" "$((box_y + 12))"
left="$(pixels_differing before.png closed.png)"
[ "$left" -lt 50 ] || fail "$left pixels of the closed list are still painted over the editor"
echo "the closed list left no trace"
