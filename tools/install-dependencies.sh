#!/usr/bin/env bash
# Installs every Debian 12 package that building, testing and benchmarking Corvan Limit needs.
# Runs unattended (no stdin); does nothing when all packages are already there.
set -euo pipefail

packages=(
    # toolchain
    build-essential cmake ninja-build pkg-config git
    # JUCE 7.0.5 and what its Linux modules link (Debian's JUCE uses the system image libraries; the build
    # switches off the web browser, curl and the FLAC and Ogg codecs, so their libraries are not needed)
    juce-modules-source libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxcomposite-dev
    libxcursor-dev libxext-dev libxinerama-dev libxrandr-dev libxrender-dev libgl-dev
    libpng-dev libjpeg-dev zlib1g-dev lv2-dev
    # tests and benchmarks
    googletest libgtest-dev libgmock-dev libbenchmark-dev libebur128-dev libxsimd-dev
    # the format check (tools/check-format.sh)
    clang-format-14
    # fuzz targets: clang with libFuzzer and the sanitizer runtimes
    clang-14 libclang-rt-14-dev
    # plug-in hosts and reference plug-ins
    lilv-utils x42-plugins lsp-plugins-lv2
    # jalv on JACK's dummy backend, driven with xdotool (xwininfo from x11-utils finds its windows)
    jalv jackd2 xdotool x11-utils
    # headless display for editor tests
    xvfb xauth
    # artwork and fonts; DejaVu is the fallback typeface the tests draw user text beyond Latin-1 with
    fonts-inter fonts-open-sans fonts-dejavu-core fonttools imagemagick
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "All ${#packages[@]} Debian packages are installed."
    exit 0
fi

echo "Installing ${#missing[@]} Debian packages: ${missing[*]}"

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi

export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${packages[@]}" </dev/null
