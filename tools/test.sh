#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test; where clang
# is installed, builds the fuzz targets with libFuzzer and runs their seeds;
# then builds everything but the benchmarks again with AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer and runs every test once more.
# Any sanitizer report fails the run. Beside those stages, from the normal
# tests on, tools/test-arm64.sh builds the headless part for 64-bit ARM and
# runs its tests under qemu (under a minute once installed); its output is
# shown at the end, and a failure there fails the run.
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
# The ARM64 stage runs beside the rest (their tests' slow ends leave cores
# idle), as a process group of its own so that an early end stops it too.
arm64_log="${DETECTIVE_ARM64_BUILD:-build-arm64}/test.log"
mkdir -p "$(dirname "$arm64_log")"
stage "the ARM64 build under qemu, beside the stages below (its output in $arm64_log)"
DETECTIVE_JOBS=$jobs setsid tools/test-arm64.sh > "$arm64_log" 2>&1 &
arm64_pid=$!
trap 'kill -- -$arm64_pid 2> /dev/null || true' EXIT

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

stage "the sanitizer build"
cmake -S . -B "$sanitize_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDETECTIVE_SANITIZE=ON -DDETECTIVE_TESTS=ON -DDETECTIVE_BENCH=OFF
cmake --build "$sanitize_build" -j "$jobs"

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
arm64_status=0
wait "$arm64_pid" || arm64_status=$?
trap - EXIT
cat "$arm64_log"
if [ "$arm64_status" -ne 0 ]; then
  echo "test.sh: the ARM64 stage failed" >&2
  exit 1
fi
echo "test.sh: every stage passed in $SECONDS s"
