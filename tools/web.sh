#!/usr/bin/env bash
# Builds the game as a web page into build-web/ (WebAssembly through Debian's
# emscripten) and serves it on 127.0.0.1, printing the address.
#     tools/web.sh                 build, then serve on port 8080 (or PORT)
#     tools/web.sh --build-only    build only (tools/test.sh uses this)
# The page is build-web/web/: index.html, detective.js, detective.wasm,
# detective.data, the app manifest, its icons and the service worker (sw.js),
# with gzip and brotli copies; any static web host serves that folder as it
# is (docs/building.md says what it should set).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build_only=false
[ "${1:-}" = "--build-only" ] && build_only=true
out="${BUILD_WEB:-$here/build-web}"

bash "$here/tools/install-deps.sh" web

# pugixml is compiled for WebAssembly from Debian's source package.
pugixml="$out/_deps/pugixml"
if [ ! -f "$pugixml/src/pugixml.cpp" ]; then
  mkdir -p "$out/_deps"
  tmp="$(mktemp -d "$out/_deps/fetch.XXXXXX")"
  (cd "$tmp" && apt-get source -qq pugixml >/dev/null 2>&1 || apt-get source pugixml)
  src="$(find "$tmp" -mindepth 1 -maxdepth 1 -type d -name 'pugixml-*' | head -n1)"
  [ -n "$src" ] || { echo "web.sh: apt-get source pugixml gave no source tree" >&2; exit 1; }
  rm -rf "$pugixml"
  mv "$src" "$pugixml"
  rm -rf "$tmp"
fi

# Debian's emscripten finds its optimizer's modules (acorn) through NODE_PATH.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
if [ ! -f "$out/CMakeCache.txt" ]; then
  emcmake cmake -S "$here" -B "$out" -DCMAKE_BUILD_TYPE=Release \
    -DDETECTIVE_TESTS=OFF -DDETECTIVE_BENCH=OFF -DDETECTIVE_DESKTOP=OFF \
    -DDETECTIVE_PUGIXML_SOURCE_DIR="$pugixml" ${WEB_CMAKE_ARGS:-}
else
  cmake "$out" >/dev/null  # a build folder made before a target was added
fi
cmake --build "$out" --target detective_web_page -j"${JOBS:-6}"
page="$out/web"
echo "web page: $page"
$build_only && exit 0

port="${PORT:-8080}"
echo "serving the game on http://127.0.0.1:$port/ (Ctrl-C stops)"
# The page's own server: the compressed copies the build made, and cache
# headers for its versioned addresses (hosts/web/serve.py).
exec python3 "$here/hosts/web/serve.py" --port "$port" --dir "$page"
