#!/usr/bin/env bash
# Configures and builds into build/ (Release with debug info): everything, or
# only the targets named (tools/build.sh zef zef-centraldb).
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
# A compiler cache, where there is one, makes rebuilds in other folders cheap.
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
ninja -C build -j"$(nproc)" "$@"
