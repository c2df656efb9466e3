#!/usr/bin/env bash
# Checks that every tracked .h and .cpp under source/, tests/, bench/ and tools/ is laid out as .clang-format says,
# with clang-format 14 (other versions lay some code out differently). Prints each file that differs and fails if
# there is one; `tools/check-format.sh --fix` rewrites them instead.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

formatter=""
for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null 2>&1 && "$candidate" --version | grep -Eq 'version 14\.'; then
        formatter="$candidate"
        break
    fi
done
if [ -z "$formatter" ]; then
    echo "check-format: clang-format 14 not found (Debian package clang-format-14)" >&2
    exit 2
fi

# The command-line safe.directory lets root read a clone that another user owns.
mapfile -t files < <(git -c safe.directory="$root" -C "$root" ls-files -- \
    'source/*.h' 'source/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.h' 'bench/*.cpp' 'tools/*.h' 'tools/*.cpp')
if [ ${#files[@]} -eq 0 ]; then
    echo "check-format: no tracked sources found under $root" >&2
    exit 2
fi

cd "$root"

if [ "${1:-}" = "--fix" ]; then
    "$formatter" -i --style=file "${files[@]}"
    echo "check-format: formatted ${#files[@]} files with $formatter"
    exit 0
fi

differing=()
for file in "${files[@]}"; do
    if ! "$formatter" --dry-run --Werror --style=file "$file" >/dev/null 2>&1; then
        differing+=("$file")
    fi
done

if [ ${#differing[@]} -ne 0 ]; then
    printf '%s\n' "${differing[@]}"
    echo "check-format: ${#differing[@]} of ${#files[@]} files differ from .clang-format ($formatter);" \
        "tools/check-format.sh --fix rewrites them"
    exit 1
fi

echo "check-format: all ${#files[@]} files match .clang-format ($formatter)"
