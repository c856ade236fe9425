#!/usr/bin/env bash
# Fetches what the Android library builds from source, as the app's Gradle
# build expects it (android/app/build.gradle passes these folders to CMake):
#     android/third_party/pugixml/   pugixml's source, from Debian's source package
#     android/third_party/stb/       the stb headers, from Debian's libstb-dev
# Run once on a Debian machine before building the app; does nothing when
# both are there.
set -euo pipefail
cd "$(dirname "$0")/.."

out=android/third_party
mkdir -p "$out"
if [ ! -f "$out/pugixml/src/pugixml.cpp" ]; then
  tools/install-deps.sh source >/dev/null
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  (cd "$tmp" && apt-get source -qq pugixml >/dev/null 2>&1 || apt-get source pugixml)
  src="$(find "$tmp" -mindepth 1 -maxdepth 1 -type d -name 'pugixml-*' | head -n1)"
  [ -n "$src" ] || { echo "android-deps: apt-get source pugixml gave no source tree" >&2; exit 1; }
  rm -rf "$out/pugixml"
  mv "$src" "$out/pugixml"
fi
if [ ! -f "$out/stb/stb_image.h" ]; then
  tools/install-deps.sh source >/dev/null
  mkdir -p "$out/stb"
  cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h /usr/include/stb/stb_truetype.h \
    /usr/include/stb/stb_rect_pack.h "$out/stb/"
fi
echo "android-deps: $out/pugixml and $out/stb are ready"
