#!/usr/bin/env bash
# The web page's figures in a headless Chromium (measure.mjs): its download,
# gzipped and not; navigation to the title's first frame; frames per second on
# the busy scene; served by the page's own server, the bytes of a first visit
# and of a second, and the first frame offline. Goals: at most 8 MB gzipped;
# at most 1.5 s; at least 30 fps; a first visit at most 5.5 MB, a second 0
# bytes of the page's files; offline, the first frame within 1.5 s.
#   bash bench/web/run.sh [PAGE_DIR]     (default build-web/web; tools/web.sh --build-only builds it)
set -euo pipefail
cd "$(dirname "$0")/../.."
page=${1:-build-web/web}
[ -f "$page/detective.wasm" ] || { echo "build the page first: tools/web.sh --build-only"; exit 1; }
[ -d tests/web/node_modules ] || bash tools/install-deps.sh webtest
exec node bench/web/measure.mjs --page "$page"
