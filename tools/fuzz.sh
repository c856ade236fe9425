#!/usr/bin/env bash
# Fuzzes one of the game's readers for a while:
#
#     tools/fuzz.sh TARGET SECONDS      TARGET: particles, picture, progress, script or touches
#
# Builds the fuzz targets with clang and libFuzzer (address and undefined-
# behaviour sanitizers on) in build-fuzz/ (DETECTIVE_FUZZ_BUILD names another),
# starts from the hand-made seeds in fuzz/corpus/TARGET/ and those the build
# makes from the game's files (fuzz/make_corpus.py, into build-fuzz/fuzz/seeds/
# TARGET/), and keeps what it learns in build-fuzz/corpus/TARGET/. A crash, leak, time-out (10 s), memory blow-up (one
# allocation over 1 GB, or 2 GB in use) or sanitizer report stops
# the run and is saved in build-fuzz/findings/TARGET/; replay one with
#     build-fuzz/fuzz/fuzz_TARGET build-fuzz/findings/TARGET/crash-...
# Needs the Debian packages clang-14 and libclang-rt-14-dev.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 2 ]; then
  echo "usage: tools/fuzz.sh TARGET SECONDS (TARGET: particles, picture, progress, script, touches)" >&2
  exit 2
fi
target=$1
seconds=$2
build=${DETECTIVE_FUZZ_BUILD:-build-fuzz}

cxx=$(command -v clang++ || command -v clang++-14 || true)
cc=$(command -v clang || command -v clang-14 || true)
if [ -z "$cxx" ] || [ -z "$cc" ]; then
  echo "fuzz.sh: clang is not installed (apt-get install clang-14 libclang-rt-14-dev)" >&2
  exit 1
fi

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  -DDETECTIVE_FUZZ=ON -DDETECTIVE_TESTS=OFF -DDETECTIVE_BENCH=OFF > /dev/null
cmake --build "$build" -j "$(nproc)" --target "fuzz_$target"

work="$build/corpus/$target"
findings="$build/findings/$target"
mkdir -p "$work" "$findings"
options=(-max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024
         -artifact_prefix="$findings/")
[ -f "fuzz/$target.dict" ] && options+=(-dict="fuzz/$target.dict")
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
"$build/fuzz/fuzz_$target" "${options[@]}" "$work" "fuzz/corpus/$target" "$build/fuzz/seeds/$target"
