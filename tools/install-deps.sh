#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test.
# Does nothing when they are all there already. With `arm64`: also the cross
# toolchain, qemu user-mode emulation and the arm64 libraries that
# tools/test-arm64.sh builds and runs the headless tests with.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  googletest libgtest-dev libbenchmark-dev
  libstb-dev libpugixml-dev
  libsdl2-dev libsdl2-mixer-dev
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  openjdk-17-jdk-headless
  xvfb xauth
)
if [ "${1:-}" = arm64 ]; then
  packages+=(
    g++-aarch64-linux-gnu qemu-user
    libc6-dev:arm64 libgtest-dev:arm64 libpugixml-dev:arm64 libstb-dev:arm64
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
if [ "${1:-}" = arm64 ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  "${as_root[@]}" dpkg --add-architecture arm64
fi
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
