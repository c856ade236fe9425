#!/usr/bin/env bash
# Installs the Debian packages the game needs; does nothing when they are all
# there already.
#     tools/install-deps.sh play     what building and playing `detective` needs
#     tools/install-deps.sh test     that, and what the tests and benchmarks add
#                                    (GoogleTest, Google Benchmark, a JDK, Xvfb,
#                                    the NDK's asset manager and log headers and
#                                    a Linux liblog for the Android flavour)
#     tools/install-deps.sh arm64    the cross toolchain, qemu user-mode emulation
#                                    and the arm64 libraries that tools/test-arm64.sh
#                                    builds and runs the headless tests with
#     tools/install-deps.sh content  what the content generator needs
#                                    (tools/make_placeholders.py): its Debian tools
#                                    and the emoji set tools/content/package-lock.json pins
#     tools/install-deps.sh web      what building the web page needs (emscripten,
#                                    Debian's source entry for pugixml's source, and
#                                    the service worker's Workbox: npm ci in hosts/web/)
#     tools/install-deps.sh webtest  that, Chromium, and the browser test's driver
#                                    (npm ci in tests/web/)
#     tools/install-deps.sh source   what fetching Debian's source packages needs
#                                    (a deb-src entry, dpkg-dev) and the stb headers:
#                                    tools/android-deps.sh uses it
#     tools/install-deps.sh --list play|test|arm64|content|web|webtest|source    prints the packages, installs nothing
# With no argument it installs everything the tests need (test).
set -euo pipefail

play=(
  g++ cmake make pkg-config
  libstb-dev libpugixml-dev
  libsdl2-dev libsdl2-mixer-dev
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
)
test=(
  googletest libgtest-dev libbenchmark-dev
  openjdk-17-jdk-headless
  xvfb xauth
  android-platform-frameworks-native-headers android-liblog-dev
)
web=(emscripten nodejs dpkg-dev python3 libstb-dev)
webtest=("${web[@]}" chromium fonts-dejavu-core)
content=(python3-pil librsvg2-bin pngquant sox lame)
arm64=(
  g++-aarch64-linux-gnu qemu-user
  libc6-dev:arm64 libgtest-dev:arm64 libpugixml-dev:arm64 libstb-dev:arm64
  android-liblog-dev:arm64
)

list_only=false
if [ "${1:-}" = "--list" ]; then
  list_only=true
  shift
fi
case "${1:-test}" in
  play) packages=("${play[@]}") ;;
  test) packages=("${play[@]}" "${test[@]}") ;;
  arm64) packages=("${arm64[@]}") ;;
  web)
    packages=("${web[@]}")
    command -v npm >/dev/null || packages+=(npm)
    ;;
  source) packages=(dpkg-dev libstb-dev) ;;
  webtest)
    packages=("${webtest[@]}")
    command -v npm >/dev/null || packages+=(npm)
    ;;
  content)
    packages=("${content[@]}")
    command -v npm >/dev/null || packages+=(npm)  # any npm will do
    ;;
  *)
    echo "usage: tools/install-deps.sh [--list] [play|test|arm64|content|web|webtest|source]" >&2
    exit 2
    ;;
esac
if $list_only; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

# The web build compiles pugixml from Debian's source package: apt needs a
# deb-src entry for it.
add_source_entry() {
  grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/ && return 0
  echo "adding a deb-src entry for bookworm (the web build compiles pugixml from its source)"
  local as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm' 'Components: main' \
    'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
    "${as_root[@]}" tee /etc/apt/sources.list.d/detective-src.sources >/dev/null
  "${as_root[@]}" apt-get update -qq
}
case "${1:-test}" in web | webtest | source) add_source_entry ;; esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  if [ "${1:-}" = arm64 ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
    "${as_root[@]}" dpkg --add-architecture arm64
  fi
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# npm ci where a folder's pinned packages are not installed yet, or older than its lock file.
npm_ci() {
  local dir="$1"
  [ -f "$dir/node_modules/.package-lock.json" ] && [ ! "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ] && return 0
  (cd "$dir" && npm ci --no-audit --no-fund)
}
case "${1:-}" in web | webtest) npm_ci "$(dirname "$0")/../hosts/web" ;; esac
if [ "${1:-}" = webtest ] && [ ! -d "$(dirname "$0")/../tests/web/node_modules" ]; then
  (cd "$(dirname "$0")/../tests/web" && npm ci --no-audit --no-fund)
fi
if [ "${1:-}" = content ] && [ ! -d "$(dirname "$0")/content/node_modules" ]; then
  (cd "$(dirname "$0")/content" && npm ci --no-audit --no-fund)
fi
