#!/usr/bin/env bash
# Plays the game: builds `detective` if needed, then opens its window on a
# machine with a display; with no display it runs the short built-in demo
# (the title, level selection, a case being searched) and says where it wrote
# the screenshots.
#   bash tools/play.sh [BUILD_DIR]        (default: build)
#   DEMO_DIR=... bash tools/play.sh       where the demo's screenshots go
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
tools/install-deps.sh
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j "$(nproc)" --target detective_desktop
program="$build/hosts/desktop/detective"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program"
fi
echo "No display here: playing the scripted demo instead."
exec "$program" --demo "${DEMO_DIR:-$build/demo}"
