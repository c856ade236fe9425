#!/usr/bin/env bash
# Plays the game: installs what playing needs and builds `detective` if
# needed, then opens its window on a machine with a display; with no display
# it runs the short built-in demo (the title, level selection, a case being
# searched) and says where it wrote the screenshots.
#   bash tools/play.sh [BUILD_DIR]        (default: build in the repository)
#   DEMO_DIR=... bash tools/play.sh       where the demo's screenshots go (default: BUILD_DIR/demo)
# Folders given relative are taken from the folder it was started in.
set -euo pipefail
repo=$(realpath -- "$(dirname "$0")/..")
build=$(realpath -m -- "${1:-$repo/build}")
demo=$(realpath -m -- "${DEMO_DIR:-$build/demo}")
cd "$repo"
tools/install-deps.sh play
if [ ! -f "$build/CMakeCache.txt" ]; then
  # Only the game: tools/test.sh turns the tests and benchmarks on.
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDETECTIVE_TESTS=OFF -DDETECTIVE_BENCH=OFF
fi
cmake --build "$build" -j "$(nproc)" --target detective_desktop
program="$build/hosts/desktop/detective"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program"
fi
echo "No display here: playing the scripted demo instead."
exec "$program" --demo "$demo"
