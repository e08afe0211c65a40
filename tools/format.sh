#!/usr/bin/env bash
# Formats every C++ file of src, tests, bench and fuzz with the committed .clang-format.
#   tools/format.sh           rewrite the files in place
#   tools/format.sh --check   only list the files that differ; exit 1 when any does
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files -co --exclude-standard -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
    'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h' | sort -u | while read -r f; do [ -f "$f" ] && echo "$f"; done)

if [ "${1:-}" = "--check" ]; then
    differ=0
    for f in "${files[@]}"; do
        if ! clang-format --style=file "$f" | cmp -s - "$f"; then
            echo "$f"
            differ=1
        fi
    done
    [ "$differ" -eq 0 ] || echo "Not formatted: run tools/format.sh" >&2
    exit "$differ"
fi

clang-format --style=file -i "${files[@]}"
