#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/format.sh --check
tools/build.sh
QT_QPA_PLATFORM=offscreen ctest --test-dir build -j2 --output-on-failure --timeout 600
