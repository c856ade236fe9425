#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test.
# Does nothing when they are all there already.
# With --content, also what the content generator needs (tools/make_placeholders.py):
# its Debian tools and the emoji set that tools/content/package-lock.json pins.
set -euo pipefail
content=0
[ "${1:-}" = "--content" ] && content=1

packages=(
  g++ cmake make pkg-config
  googletest libgtest-dev libbenchmark-dev
  libstb-dev libpugixml-dev
  libsdl2-dev libsdl2-mixer-dev
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  openjdk-17-jdk-headless
  xvfb xauth
)
if [ $content -eq 1 ]; then
  packages+=(python3-pil librsvg2-bin pngquant sox lame)
  command -v npm >/dev/null || packages+=(npm)  # any npm will do
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ $content -eq 1 ] && [ ! -d "$(dirname "$0")/content/node_modules" ]; then
  (cd "$(dirname "$0")/content" && npm ci --no-audit --no-fund)
fi
