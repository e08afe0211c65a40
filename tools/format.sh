#!/usr/bin/env bash
# Formats every C++ file of src, tests, bench and fuzz with the committed .clang-format.
#   tools/format.sh           rewrite the files in place
#   tools/format.sh --check   only list the files that differ; exit 1 when any does
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files -co --exclude-standard -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
    'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h' | sort -u | while read -r f; do [ -f "$f" ] && echo "$f"; done)

if [ "${1:-}" = "--check" ]; then
    # Batches of files on every core; a batch that differs anywhere names its
    # files (one short write each, so parallel batches do not mix), and each
    # of those is then compared on its own.
    suspects=$(printf '%s\0' "${files[@]}" | xargs -0 -n 40 -P "$(nproc)" sh -c \
        'clang-format --style=file --dry-run --Werror "$@" >/dev/null 2>&1 || printf "%s\n" "$@"' _)
    differing=""
    for f in $suspects; do
        clang-format --style=file "$f" | cmp -s - "$f" || differing+="$f"$'\n'
    done
    if [ -n "$differing" ]; then
        printf '%s' "$differing"
        echo "Not formatted: run tools/format.sh" >&2
        exit 1
    fi
    exit 0
fi

printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" clang-format --style=file -i
