#!/usr/bin/env bash
# Builds the program (and nothing else) and starts it on the embedded demo central database
# (created beside the executable on first run).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh zef zef-centraldb

bin=build/bin
if [ ! -f "$bin/zef-central.db" ]; then
  echo "Creating the demo central database $bin/zef-central.db"
  "$bin/zef-centraldb" create "$bin/zef-central.db" --demo
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "There is no display here. Start the program under Xvfb:"
  echo "  xvfb-run -a -s \"-screen 0 1280x800x24\" $bin/zef"
  echo "or headless for the command-line jobs:"
  echo "  QT_QPA_PLATFORM=offscreen $bin/zef synchro"
  exit 1
fi
cd "$bin"
exec ./zef "$@"
