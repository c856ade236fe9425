#!/usr/bin/env bash
# Cross-builds the engine core, the game, the shell (libdetective.so included)
# and the headless test suites for 64-bit ARM Linux, as a phone runs them
# (plain char is unsigned there, and alignment and type sizes are the
# phone's), and runs every one of those tests under qemu user-mode emulation.
# No SDL, no GL renderer, no desktop host, no JVM and no benchmarks in this
# build (DETECTIVE_HEADLESS_ONLY).
#
# Build folder: build-arm64/ (DETECTIVE_ARM64_BUILD names another);
# DETECTIVE_JOBS sets the parallel jobs (all cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh arm64
jobs=${DETECTIVE_JOBS:-$(nproc)}
build=${DETECTIVE_ARM64_BUILD:-build-arm64}
start=$(date +%s)

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/tools/aarch64-linux-gnu.cmake" -DDETECTIVE_HEADLESS_ONLY=ON
cmake --build "$build" -j "$jobs"

# The tests must really be ARM programs, not the build machine's.
aarch64-linux-gnu-readelf -h "$build/tests/engine/engine_tests" | grep -q "Machine:.*AArch64" || {
  echo "test-arm64: $build/tests/engine/engine_tests is not an AArch64 program" >&2
  exit 1
}
ctest --test-dir "$build" --output-on-failure -j "$jobs"
echo "test-arm64: built and tested for aarch64 under qemu in $(( $(date +%s) - start )) s"
