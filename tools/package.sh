#!/usr/bin/env bash
# Builds the program and packs it: a Debian package (install with
# `apt install ./zef-objednavanie_*.deb`) and a plain archive of the same tree,
# both in build/package.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh zef zef-centraldb zef-workbook
cpack --config build/CPackConfig.cmake -B build/package
ls -1 build/package/*.deb build/package/*.tar.gz
