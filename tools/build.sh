#!/usr/bin/env bash
# Configures and builds into build/ (Release with debug info): everything, or
# only the targets named (tools/build.sh zef zef-centraldb).
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
# A compiler cache, where there is one, makes rebuilds in other folders cheap.
# It caches compiles that use the shared precompiled headers only when told
# that their macros and time stamps may be trusted.
if command -v ccache >/dev/null; then
    launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;ccache")
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
ninja -C build -j"$(nproc)" "$@"
