#!/usr/bin/env bash
# Installs the Debian packages the game, the baker and the tests need, when missing.
set -euo pipefail

packages=(
  g++ cmake make pkg-config ccache
  libsdl2-dev libepoxy-dev glslang-dev spirv-tools libspirv-cross-c-shared-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev llvm-14
  fonts-dejavu-core
  xvfb xauth xfonts-base xdotool imagemagick x11-utils libgl1-mesa-dri libegl-mesa0 libglx-mesa0
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
