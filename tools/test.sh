#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test; where clang
# is installed, builds the fuzz targets with libFuzzer and runs their seeds;
# then builds everything but the benchmarks again with AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer and runs every test once more.
# Any sanitizer report fails the run. And tools/test-arm64.sh builds the
# headless part for 64-bit ARM and runs its tests under qemu (under a minute
# once installed). The sanitizer build and the ARM64 stage run beside the
# normal tests and the fuzz targets (the tests' slow ends leave cores idle);
# their output is shown when they are waited for, and a failure there fails
# the run.
#
# The web page is built first (tools/web.sh --build-only, emscripten, into
# build-web/) and its test (label web) plays it in a headless Chromium.
#
# Build folders: build/, build-web/, build-fuzz/, build-sanitize/ and build-arm64/
# (DETECTIVE_BUILD, BUILD_WEB, DETECTIVE_FUZZ_BUILD, DETECTIVE_SANITIZE_BUILD and
# DETECTIVE_ARM64_BUILD name others).
#
#     tools/test.sh --quick   the loop to work in: nothing installed, the
#                             normal tree built and its tests run but those
#                             labelled slow (the runs of the desktop program,
#                             the Java and web tests; ctest -L slow lists them)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--quick" ]; then
  build=${DETECTIVE_BUILD:-build}
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDETECTIVE_TESTS=ON
  cmake --build "$build" -j "${DETECTIVE_JOBS:-$(nproc)}"
  ctest --test-dir "$build" --output-on-failure -j "${DETECTIVE_JOBS:-$(nproc)}" -LE slow
  exit
elif [ $# -gt 0 ]; then
  echo "usage: tools/test.sh [--quick]" >&2
  exit 2
fi

# Each stage says when it starts, in seconds since this script did.
stage() { echo "== $1 (at $SECONDS s)"; }
# beside LOG COMMAND...: COMMAND starts beside this script, in a process group
# of its own (an early end of the run stops it too), its output into LOG;
# its process is $beside_pid. await PID LOG WHAT: waits for it, shows LOG,
# and fails the run if it failed.
beside_pids=()
trap 'for p in "${beside_pids[@]}"; do kill -- -"$p" 2> /dev/null || true; done' EXIT
beside() {
  local log=$1
  shift
  mkdir -p "$(dirname "$log")"
  setsid "$@" > "$log" 2>&1 &
  beside_pid=$!
  beside_pids+=("$beside_pid")
}
await() {
  local status=0
  wait "$1" || status=$?
  cat "$2"
  if [ "$status" -ne 0 ]; then
    echo "test.sh: $3 failed" >&2
    exit 1
  fi
}

stage "what the tests need"
tools/install-deps.sh test
tools/install-deps.sh webtest
jobs=${DETECTIVE_JOBS:-$(nproc)}
build=${DETECTIVE_BUILD:-build}
sanitize_build=${DETECTIVE_SANITIZE_BUILD:-build-sanitize}
fuzz_build=${DETECTIVE_FUZZ_BUILD:-build-fuzz}
web_build=${BUILD_WEB:-$PWD/build-web}

stage "the web page"
BUILD_WEB=$web_build JOBS=$jobs tools/web.sh --build-only
# Its test fails, rather than being skipped, when the page or the browser is missing.
export DETECTIVE_WEB_REQUIRED=1

stage "the normal build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDETECTIVE_TESTS=ON -DDETECTIVE_BENCH=ON \
  -DDETECTIVE_WEB_PAGE="$web_build/web"
cmake --build "$build" -j "$jobs"
# Every case has a readable name: a parameterised suite names its cases (the
# fourth argument of INSTANTIATE_TEST_SUITE_P) and CTest takes those names as
# they are (gtest_discover_tests(... NO_PRETTY_VALUES ...)).
if ctest --test-dir "$build" -N | grep -E "GetParam|byte object"; then
  echo "test.sh: the test names above carry their parameter's bytes: name the cases" >&2
  exit 1
fi
arm64_log="${DETECTIVE_ARM64_BUILD:-build-arm64}/test.log"
stage "the ARM64 build under qemu, beside the stages below (its output in $arm64_log)"
beside "$arm64_log" env DETECTIVE_JOBS="$jobs" tools/test-arm64.sh
arm64_pid=$beside_pid
sanitize_log="$sanitize_build/build.log"
stage "the sanitizer build, beside the stages below (its output in $sanitize_log)"
beside "$sanitize_log" bash -c 'cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDETECTIVE_SANITIZE=ON \
  -DDETECTIVE_TESTS=ON -DDETECTIVE_BENCH=OFF && cmake --build "$1" -j "$2"' sanitize "$sanitize_build" "$jobs"
sanitize_pid=$beside_pid

stage "the normal tests"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

# Where clang is installed, every fuzz target is built with libFuzzer too and
# runs its seeds once (-runs=0); the builds above have run them through
# fuzz/replay.cpp.
cxx=$(command -v clang++ || command -v clang++-14 || true)
cc=$(command -v clang || command -v clang-14 || true)
if [ -n "$cxx" ] && [ -n "$cc" ] && [ -n "$("$cxx" -print-file-name=libclang_rt.fuzzer-x86_64.a | grep /)" ]; then
  stage "the fuzz targets with libFuzzer"
  cmake -S . -B "$fuzz_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DDETECTIVE_FUZZ=ON -DDETECTIVE_TESTS=OFF -DDETECTIVE_BENCH=OFF -DDETECTIVE_HEADLESS_ONLY=ON
  cmake --build "$fuzz_build" -j "$jobs" --target fuzz_targets
  for target in "$fuzz_build"/fuzz/fuzz_*; do
    [ -f "$target" ] && [ -x "$target" ] || continue
    name=${target##*/fuzz_}
    # libFuzzer keeps what it finds in the first folder: a scratch one, not the seeds.
    scratch="$fuzz_build/fuzz/replayed/$name"
    rm -rf "$scratch"
    mkdir -p "$scratch"
    ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      "$target" -runs=0 "$scratch" "fuzz/corpus/$name" "$fuzz_build/fuzz/seeds/$name"
  done
else
  echo "== no clang with libFuzzer here: the fuzz targets were only replayed (fuzz/replay.cpp)"
fi

stage "the sanitizer build: its end"
await "$sanitize_pid" "$sanitize_log" "the sanitizer build"

# Stop at the first report, with an error exit; leaks are checked at exit,
# less the third-party ones listed in tests/support/lsan.supp. The leak
# checker's own handling of __tls_get_addr (gcc 12's runtime) can crash its
# tracer at exit ("Tracer caught signal 11") after a GL test has passed,
# depending on where the driver's thread-local blocks land: it is turned off.
asan_options=halt_on_error=1:abort_on_error=0:detect_leaks=1:check_initialization_order=1:strict_init_order=1
asan_options=$asan_options:intercept_tls_get_addr=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0
# (The web page's test runs once, above: the page is WebAssembly, not built with the sanitizers.)
stage "the sanitizer tests"
ASAN_OPTIONS=$asan_options ctest --test-dir "$sanitize_build" --output-on-failure -j "$jobs" -LE 'jvm|web'

# The Java host test runs libdetective.so inside the JVM, which is not built
# with the sanitizers: their runtime is preloaded so the library's address and
# undefined-behaviour checks still work. LeakSanitizer cannot run inside a JVM
# (its tracer faults on the VM's own memory at exit), so leaks are not checked
# there; the same library code is leak-checked by every other test.
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$sanitize_build/CMakeCache.txt")
runtime=$("$cxx" -print-file-name=libasan.so)
[ -f "$runtime" ] || runtime=$("$cxx" -print-file-name=libclang_rt.asan-x86_64.so)
LD_PRELOAD=$runtime ASAN_OPTIONS=$asan_options:detect_leaks=0 \
  ctest --test-dir "$sanitize_build" --output-on-failure -j "$jobs" -L jvm

stage "the ARM64 build under qemu: its end"
await "$arm64_pid" "$arm64_log" "the ARM64 stage"
echo "test.sh: every stage passed in $SECONDS s"
