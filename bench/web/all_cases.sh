#!/usr/bin/env bash
# The whole game in the web page: the shipped 17-case script played from the
# title as touches in a headless Chromium (tests/web/play.mjs), its record
# checked line by line against the scripted mode's. A few minutes; CI plays
# case 1 only (the web test).
#   bash bench/web/all_cases.sh [BUILD_DIR] [PAGE_DIR]   (defaults build, build-web/web)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
page=${2:-build-web/web}
[ -f "$page/detective.wasm" ] || { echo "build the page first: tools/web.sh --build-only"; exit 1; }
[ -x "$build/hosts/desktop/detective" ] || { echo "build $build/hosts/desktop/detective first"; exit 1; }
[ -d tests/web/node_modules ] || bash tools/install-deps.sh webtest
DETECTIVE_WEB_REQUIRED=1 exec node tests/web/play.mjs --page "$page" --detective "$build/hosts/desktop/detective" \
  --script tests/cases/scripts/cases1to17_solved.txt
