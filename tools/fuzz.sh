#!/usr/bin/env bash
# Fuzzes one target with libFuzzer under the address and undefined-behaviour
# sanitizers:  tools/fuzz.sh TARGET [SECONDS [LIBFUZZER-OPTION...]]
# (TARGET: csv xls xlsx oracle tsql; SECONDS: 60 unless given; options such
# as -timeout=60 on a busy machine go to libFuzzer after the script's own). Builds the targets with clang into build-fuzz/,
# starts from fuzz/corpus/TARGET with fuzz/dict/TARGET.dict, stops an input
# after 10 s or at 2 GB. New inputs go to build-fuzz/new/TARGET; at the end
# those that reach code the corpus does not are merged into fuzz/corpus/TARGET
# for review (git status shows them). A fault leaves its input in
# build-fuzz/crashes/TARGET/ and the script exits non-zero (see README).
set -euo pipefail
cd "$(dirname "$0")/.."
targets="csv xls xlsx oracle tsql"
target=${1:-}
seconds=${2:-60}
extra=("${@:3}")
if [[ " $targets " != *" $target "* || ! "$seconds" =~ ^[0-9]+$ ]]; then
    echo "Usage: tools/fuzz.sh TARGET [SECONDS [LIBFUZZER-OPTION...]]   (TARGET: $targets)" >&2
    exit 2
fi

# clang and its fuzzer runtime (Debian: clang, libclang-rt-dev).
if ! command -v clang++ >/dev/null || ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
    if [[ $(id -u) -ne 0 ]]; then
        echo "clang with its fuzzer runtime is missing: apt-get install clang libclang-rt-dev" >&2
        exit 2
    fi
    apt-get install -y --no-install-recommends clang libclang-rt-dev >/dev/null
fi

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $sanitizers" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" -DZEF_LIBFUZZER=ON -DZEF_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
nice -n 19 ninja -C build-fuzz -j2 "fuzz_$target"

corpus=fuzz/corpus/$target
fresh=build-fuzz/new/$target
crashes=build-fuzz/crashes/$target
mkdir -p "$fresh" "$crashes"
options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048
    -print_final_stats=1 -artifact_prefix="$crashes/")
if [[ -f fuzz/dict/$target.dict ]]; then options+=(-dict="fuzz/dict/$target.dict"); fi
options+=("${extra[@]}")
export LC_ALL=C.UTF-8
status=0
nice -n 19 "build-fuzz/bin/fuzz_$target" "${options[@]}" "$fresh" "$corpus" || status=$?

# Only the new inputs that add coverage go into the corpus.
if [[ -n $(ls -A "$fresh") ]]; then
    nice -n 19 "build-fuzz/bin/fuzz_$target" -merge=1 -timeout=10 -rss_limit_mb=2048 "$corpus" "$fresh" \
        >/dev/null 2>&1 || true
fi
if [[ $status -ne 0 ]]; then
    echo "fuzz_$target found a fault; its input is in $crashes/ (see README: Fuzzing)" >&2
fi
exit $status
