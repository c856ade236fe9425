#!/usr/bin/env bash
# Start-up time of `detective` to its first frame, with hyperfine: the scripted
# run (offscreen, no display) and the window under Xvfb. Goal: at most 150 ms.
#   bash bench/startup/run.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
program="$build/hosts/desktop/detective"
[ -x "$program" ] || { echo "build $program first (cmake --build $build --target detective_desktop)"; exit 1; }

hyperfine --warmup 3 --runs 30 --shell=none \
  -n scripted "$program --headless --first-frame-exit"

if command -v xvfb-run >/dev/null; then
  # One X server for all runs, so its own start is not counted.
  xvfb-run -a -s "-screen 0 1024x768x24" \
    hyperfine --warmup 3 --runs 30 --shell=none -n window "$program --first-frame-exit"
else
  echo "xvfb-run not found: the window's start-up is not timed"
fi
