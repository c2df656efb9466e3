#!/bin/sh
# In jalv's GTK front end, which takes the keyboard from the editor while the user clicks into it, what the user
# types into a text field he clicked must arrive there, and Return must not act on a control behind a dialog.
# usage: jalv-keys-reach-text-fields.sh <folder holding the bundle> <plug-in URI>
. "$(dirname "$0")/jalv-session.sh"

jalv_start jalv.gtk3 "$1" "$2"

# The sidechain frequency's value label, edited in place.
give_keyboard_to_jalv
click_editor 922 318
sleep 0.5
xdotool type --delay 50 150
xdotool key Return
sleep 1
host_heard stereoSideChainFrequency 150.0 || fail "the value typed into the sidechain label did not arrive"
echo "the sidechain label took the typed value"

# The save dialog's name field, opened with the Save button; Return saves.
give_keyboard_to_jalv
click_editor 640 21
sleep 0.5
xdotool type --delay 50 Mine
xdotool key Return
sleep 1
[ -n "$(find "$work/data" -name Mine.preset)" ] || fail "the name typed into the save dialog saved no Mine.preset"
if grep -q "AutoGain>" "$work/jalv.log"; then
    fail "a key reached the AUTO MAKE-UP toggle behind the dialog"
fi
echo "the save dialog took the typed name and Return"
