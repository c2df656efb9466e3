#!/bin/sh
# In jalv's GTK front end, which takes the keyboard from the editor while the user clicks into it, what the user
# types into a text field he clicked must arrive there, and Return must not act on a control behind a dialog.
# usage: jalv-keys-reach-text-fields.sh <folder holding the bundle> <plug-in URI>
. "$(dirname "$0")/jalv-session.sh"

jalv_start jalv.gtk3 "$1" "$2"

saved() {
    [ -n "$(find "$work/data" -name "$1")" ]
}

# The sidechain frequency's value label, edited in place.
capture label.png 90 30 877 303
give_keyboard_to_jalv
click_editor_until 922 318 changed label.png 90 30 877 303 || fail "the sidechain label did not open for editing"
xdotool type --delay 50 150
xdotool key Return
if ! wait_until 10 host_heard stereoSideChainFrequency 150.0; then
    fail "the value typed into the sidechain label did not arrive"
fi
echo "the sidechain label took the typed value"

# The save dialog's name field, opened with the Save button; Return saves.
capture middle.png 400 150 425 110
give_keyboard_to_jalv
click_editor_until 640 21 changed middle.png 400 150 425 110 || fail "the save dialog did not open"
xdotool type --delay 50 Mine
xdotool key Return
wait_until 10 saved Mine.preset || fail "the name typed into the save dialog saved no Mine.preset"
# By the time the preset is saved, the dump holds what Return did besides.
if grep -q "AutoGain>" "$work/jalv.log"; then
    fail "a key reached the AUTO MAKE-UP toggle behind the dialog"
fi
echo "the save dialog took the typed name and Return"
