#!/usr/bin/env bash
# Fresh Debian 12 to a working plug-in: installs every dependency, builds Release, installs the LV2 and VST3
# bundles into ~/.lv2 and ~/.vst3, checks the installed LV2 with lv2info and renders a generated test signal
# through the plug-in with the host harness.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CORVAN_RELEASE_BUILD_DIR:-$root/build/release}"
jobs="${CORVAN_JOBS:-$(nproc)}"
lv2_uri="urn:corvan-effect:corvan-limit"

"$root/tools/install-dependencies.sh"

cmake -S "$root" -B "$build" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$jobs" --target CorvanLimit_LV2 CorvanLimit_VST3 CorvanLimit_Standalone corvan-render

artefacts="$build/CorvanLimit_artefacts/Release"
mkdir -p "$HOME/.lv2" "$HOME/.vst3"
rm -rf "$HOME/.lv2/CorvanLimit.lv2" "$HOME/.vst3/CorvanLimit.vst3"
cp -R "$artefacts/LV2/CorvanLimit.lv2" "$HOME/.lv2/"
cp -R "$artefacts/VST3/CorvanLimit.vst3" "$HOME/.vst3/"
echo "Installed $HOME/.lv2/CorvanLimit.lv2 and $HOME/.vst3/CorvanLimit.vst3"

# lilv reports a bad bundle on stderr but may still exit 0, so both count.
lv2info_output="$(LV2_PATH="$HOME/.lv2" lv2info "$lv2_uri" 2>&1)"
if echo "$lv2info_output" | grep -qiE "error|invalid|warning" || ! echo "$lv2info_output" | grep -q "Corvan Limit"; then
    echo "$lv2info_output"
    echo "lv2info could not read the installed bundle" >&2
    exit 1
fi
echo "lv2info reads $lv2_uri: $(echo "$lv2info_output" | grep -m1 -E '^\s*Name:' | sed 's/^\s*//; s/\s\+/ /g')"

# Tones at -12 dBFS with one second at +6 dBFS, through the plug-in at its default settings.
render="$build/bin/corvan-render"
demo="$build/demo"
mkdir -p "$demo"
"$render" --write-test-signal "$demo/test-signal.wav"
"$render" "$demo/test-signal.wav" --out "$demo/limited.wav"
