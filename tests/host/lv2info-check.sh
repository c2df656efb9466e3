#!/bin/sh
# lv2info must read the bundle with no complaint from lilv: it can report a bad bundle and still exit 0.
# Every preset it lists must have a name: hosts show an unnamed one as a blank menu entry.
# usage: lv2info-check.sh <folder holding the bundle> <plug-in URI> <expected name>
output="$(LV2_PATH="$1:/usr/lib/lv2" lv2info "$2" 2>&1)"
status=$?
echo "$output"
[ "$status" -eq 0 ] || { echo "lv2info exited with $status"; exit 1; }
if echo "$output" | grep -qiE "error|invalid|warning"; then
    echo "lilv complained about the bundle"
    exit 1
fi
echo "$output" | grep -qE "^\s*Name:\s+$3\$" || { echo "lv2info did not name the plug-in \"$3\""; exit 1; }
if echo "$output" | sed -n '/^\s*Presets:/,/^$/p' | grep -qE '^\s+$'; then
    echo "the bundle exports a preset without a name"
    exit 1
fi
